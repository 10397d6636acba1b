// Whatever a damaged or hand-edited database file holds, the start opens it, mends its schema and
// loads every collection, and showing any day stays within bounds. Each run starts from the
// delivered database, made worse as the input says: bytes of the file overwritten, tables
// dropped or made again with only some of their columns (older layouts), and rows of fuzzed
// values added to every table (NULL, numbers of any size, reals, texts of any bytes and of any
// length past the fields' limits, blobs with NUL bytes). Then the loads of the start, the month's
// day queries, the day texts, the due check and the next alarms, the city search and the note
// body paths run on it, and every loaded text keeps to its field's limit.
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The delivered database file, read once.
const std::string& DeliveredImage() {
    static const std::string bytes = [] {
        std::ifstream file(RILO_DELIVERED_DB, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    FUZZ_CHECK(bytes.size() >= 512);
    return bytes;
}

// The main connection on an in-memory copy of the delivered file, some of its bytes overwritten
// in a quarter of the runs.
void OpenDamagedCopy(fuzz::FuzzInput& in) {
    std::string image = DeliveredImage();
    const int overwritten = in.Byte() % 4 == 0 ? static_cast<int>(in.Range(1, 16)) : 0;
    for (int i = 0; i < overwritten; ++i) {
        image[static_cast<std::size_t>(in.Range(0, static_cast<long long>(image.size()) - 1))] =
            static_cast<char>(in.Byte());
    }
    FUZZ_CHECK(OpenDatabase(":memory:"));
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    FUZZ_CHECK(buffer != nullptr);
    std::memcpy(buffer, image.data(), image.size());
    // SQLite owns the buffer from here, whether or not it takes the image.
    sqlite3_deserialize(MainDatabase().handle(), "main", buffer, static_cast<sqlite3_int64>(image.size()),
                        static_cast<sqlite3_int64>(image.size()),
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
}

// What an older or hand-edited file may be like: a table missing, or one with only some of its
// columns, before the start mends the schema.
void DamageSchema(fuzz::FuzzInput& in) {
    for (const Table& t : Tables()) {
        const int what = in.Byte() % 8;
        if (what > 1) continue;
        ExecuteStatement("DROP TABLE " + t.name);
        if (what == 0) continue;
        std::string columns;
        for (const std::string& column : t.columns) {
            if (in.Byte() & 1) columns += (columns.empty() ? "" : ",") + column;
        }
        ExecuteStatement("CREATE TABLE " + t.name + " (" + (columns.empty() ? t.columns.front() : columns) + ")");
    }
}

// A text past every field's limit: the input's bytes repeated to 256 ... 1024 bytes.
std::string LongText(fuzz::FuzzInput& in) {
    const std::size_t length = static_cast<std::size_t>(in.Range(256, 1024));
    std::string unit = in.Text(16);
    if (unit.empty()) unit = "\xB0\xA1";  // 啊
    std::string text;
    while (text.size() < length) text += unit;
    text.resize(length);
    return text;
}

// One fuzzed value, and the mark that binds it: a blob goes in through a cast.
SqlValue Value(fuzz::FuzzInput& in, std::string* mark) {
    *mark = "?";
    switch (in.Byte() % 8) {
        case 0: return SqlValue();
        case 1: return SqlValue(in.Range(-3, 40));
        case 2: return SqlValue(static_cast<long long>(in.Bits(8)));
        case 3: return SqlValue(static_cast<long long>(in.Range(-2000000000LL, 4200000000LL)));
        case 4: return SqlValue(static_cast<double>(static_cast<std::int64_t>(in.Bits(8))) / 1e3);
        case 5: return SqlValue(LongText(in));
        case 6: *mark = "CAST(? AS BLOB)"; return SqlValue(in.Text(80));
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
                std::string mark;
                values.push_back(Value(in, &mark));
                sql += (values.size() == 1 ? "" : ",") + column;
                marks += (values.size() == 1 ? "" : ",") + mark;
            }
            if (values.empty()) continue;
            // The settings row is replaced rather than joined by a second one, most of the time.
            if (t.name == "system" && r == 0) ExecuteStatement("DELETE FROM system");
            ExecuteStatement(sql + ") VALUES (" + marks + ")", values);
        }
    }
}

// Every text a load keeps fits its field.
void CheckLoadedTexts() {
    FUZZ_CHECK(Settings().s_backpicture.size() <= kBackPictureMaxBytes);
    for (const auto& entry : Festivals()) FUZZ_CHECK(entry.second->name.size() <= kFestivalNameBytes);
    for (const auto& entry : Notes()) {
        FUZZ_CHECK(entry.second->title.size() <= kNoteTitleBytes);
        FUZZ_CHECK(entry.second->bodyFile.size() <= kNoteFileNameBytes);
    }
    for (const auto& entry : Skins()) FUZZ_CHECK(entry.second->name.size() <= 259 && entry.second->file.size() <= 259);
    for (const auto& entry : Reminders()) {
        ReminderRecord record;
        if (!LoadReminder(entry.first, &record)) continue;
        FUZZ_CHECK(record.subject.size() <= kReminderSubjectBytes && record.body.size() <= kReminderBodyBytes &&
                   record.soundFile.size() <= kReminderPathBytes && record.programPath.size() <= kReminderPathBytes &&
                   record.fontName.size() <= kReminderFontNameBytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseChinaTime();
    fuzz::FuzzInput in(data, size);
    ManualClock clock(in.Range(-100000, 4200000000LL));
    SetCurrentClock(&clock);
    OpenDamagedCopy(in);
    DamageSchema(in);
    UpgradeSchema();  // a file too damaged to mend leaves every load empty
    FillTables(in);

    LoadSettings();
    LoadFestivals();
    LoadReminders();
    LoadNotes();
    LoadSkins();
    CheckLoadedTexts();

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
