// Whatever the rows of a damaged or hand-edited database hold, loading them and showing any day
// stays within bounds: every table of the program gets rows of fuzzed values (NULL, numbers of
// any size, texts of any bytes); then the loads of the start, the month's day queries, the day
// texts, the due check and the next alarms, the city search and the note body paths run on them.
#include <filesystem>
#include <vector>

#include "base/Clock.h"
#include "calendar/LunarCalendar.h"
#include "festivals/DayText.h"
#include "festivals/Festivals.h"
#include "lookup/CityTime.h"
#include "notes/Notes.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"
#include "render/Markup.h"
#include "shell/Collections.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "store/Skins.h"
#include "tests/fuzz/FuzzInput.h"
#include "widgets/DeskCalendar.h"

namespace {

using namespace rilo;

struct Table {
    std::string name;
    std::vector<std::string> columns;
};

// The delivered tables and their columns, read once from a database the delivered schema made.
const std::vector<Table>& Tables() {
    static const std::vector<Table> tables = [] {
        std::vector<Table> out;
        Database db;
        FUZZ_CHECK(db.Open(":memory:") && UpgradeSchema(db) == 1);
        SqlTable names;
        db.Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", &names);
        for (int r = 0; r < names.rows(); ++r) {
            Table t{names.Text(r, 0), {}};
            SqlTable info;
            db.Query("SELECT name FROM pragma_table_info(?)", {t.name}, &info);
            for (int c = 0; c < info.rows(); ++c) t.columns.push_back(info.Text(c, 0));
            out.push_back(t);
        }
        return out;
    }();
    return tables;
}

SqlValue Value(fuzz::FuzzInput& in) {
    switch (in.Byte() % 6) {
        case 0: return SqlValue();
        case 1: return SqlValue(in.Range(-3, 40));
        case 2: return SqlValue(static_cast<long long>(in.Bits(8)));
        case 3: return SqlValue(static_cast<long long>(in.Range(-2000000000LL, 4200000000LL)));
        case 4: return SqlValue(static_cast<double>(static_cast<std::int64_t>(in.Bits(8))) / 1e3);
        default: return SqlValue(in.Text(80));
    }
}

void FillTables(fuzz::FuzzInput& in) {
    for (const Table& t : Tables()) {
        const int rows = static_cast<int>(in.Range(0, 3));
        if (t.name == "system" && rows == 0) ExecuteStatement("DELETE FROM system");
        for (int r = 0; r < rows; ++r) {
            std::string sql = "INSERT INTO " + t.name + " (";
            std::string marks;
            SqlParams values;
            for (const std::string& column : t.columns) {
                if (!(in.Byte() & 1)) continue;  // left to its default
                sql += (values.empty() ? "" : ",") + column;
                marks += values.empty() ? "?" : ",?";
                values.push_back(Value(in));
            }
            if (values.empty()) continue;
            // The settings row is replaced rather than joined by a second one, most of the time.
            if (t.name == "system" && r == 0) ExecuteStatement("DELETE FROM system");
            ExecuteStatement(sql + ") VALUES (" + marks + ")", values);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseChinaTime();
    fuzz::FuzzInput in(data, size);
    ManualClock clock(in.Range(-100000, 4200000000LL));
    SetCurrentClock(&clock);
    FUZZ_CHECK(OpenDatabase(":memory:") && UpgradeSchema() == 1);
    FillTables(in);

    LoadSettings();
    LoadFestivals();
    LoadReminders();
    LoadNotes();
    LoadSkins();

    // One month as the grid, the tooltip and the desktop calendar show it.
    const int year = static_cast<int>(in.Range(1899, 2101));
    const int month = static_cast<int>(in.Range(0, 13));
    for (int day = 0; day <= 32; ++day) {
        GetDayFestivals(year, month, day);
        HasReminderOnDay(year, month, day);
    }
    const int day = static_cast<int>(in.Range(1, 31));
    DayReminders(year, month, day);
    ParseMarkup(DayInfoText(year, month, day));
    ParseMarkup(TodayText(year, month, day));
    DeskCalendarView view;
    view.today = {year, month, day};
    view.shown = {static_cast<int>(in.Range(1899, 2101)), static_cast<int>(in.Range(0, 13)),
                  static_cast<int>(in.Range(0, 32))};
    ParseMarkup(BuildDeskCalendarText(view));
    ApplyDeskLink(view, in.Text(12));
    ParseMarkup(BuildDeskCalendarText(view));

    // Every reminder's next alarm comes after the last one and within its end, or it stops.
    for (const auto& entry : Reminders()) {
        ReminderRecord record;
        if (!LoadReminder(entry.first, &record)) continue;
        const NextAlarm next = ComputeNextAlarm(record, entry.second->endTime, clock.Now());
        FUZZ_CHECK(!next.enabled || (next.time > record.alarmTime && next.time <= entry.second->endTime));
    }
    CheckDueReminders();

    std::vector<CityRecord> cities;
    QueryCities(in.Text(20), in.Text(20), &cities);
    for (const CityRecord& c : cities) CityTimeText(CityBiasMinutes(c.offset));

    const std::filesystem::path program = "/rilo";
    for (const auto& entry : Notes()) {
        const std::filesystem::path body = NoteBodyPath(program, entry.second->bodyFile);
        FUZZ_CHECK(body.empty() || body.parent_path() == NoteBodyDirectory(program));
    }
    FindSkinById(Settings().s_clockskin);

    FreeCollections();
    CloseDatabase();
    SetCurrentClock(nullptr);
    return 0;
}
