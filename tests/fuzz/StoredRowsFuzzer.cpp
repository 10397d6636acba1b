// Whatever a damaged or hand-edited database file holds, the start opens it, mends its schema and
// loads every collection, and showing any day stays within bounds. Each run starts from the
// delivered database, made worse as the input says: bytes of the file overwritten, tables
// dropped or made again with only some of their columns (older layouts), and rows of fuzzed
// values added to every table (NULL, numbers of any size, reals, texts of any bytes and of any
// length past the fields' limits, blobs with NUL bytes). Then the loads of the start, the month's
// day queries, the day texts, the due check and the next alarms, the city search and the note
// body paths run on it, and every loaded text keeps to its field's limit.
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
#include "tests/fuzz/DamagedDatabase.h"
#include "widgets/DeskCalendar.h"

namespace {

using namespace rilo;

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
    fuzz::OpenDamagedMainDatabase(RILO_DELIVERED_DB, in);
    UpgradeSchema();  // a file too damaged to mend leaves every load empty
    fuzz::FillTables(MainDatabase(), fuzz::MainTables(), in, "system");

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
