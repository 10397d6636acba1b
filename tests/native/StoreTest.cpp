#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "festivals/Festivals.h"
#include "notes/Notes.h"
#include "reminders/Reminders.h"
#include "shell/Collections.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "store/Skins.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

using test::MainDatabaseFixture;
using test::TempDir;

// The layout of a release from before the tray-date and embedded-calendar settings.
const char kOldSystemTable[] =
    "CREATE TABLE system (s_playtime, s_synctime, s_autostart, s_mintray, s_gridline, s_showclock,"
    " s_clocktransparency, s_desktransparency, s_play12, s_hourcolor, s_minutecolor, s_secondcolor,"
    " s_selectdatecolor, s_showpicture, s_clockskin, s_deskskin, s_traytimecolor, s_trayweekcolor,"
    " s_traydatecolor, s_traydefaultcolor, s_backpicture, s_traydatetype)";

int Count(const std::string& sql) {
    SqlTable t;
    return QueryTable(sql, {}, &t) && t.rows() == 1 ? t.Int(0, 0) : -1;
}

TEST(Database, BoundTextIsStoredAndFoundExactly) {
    MainDatabaseFixture db;
    const std::string tricky = "It's 100% \"done\"; DROP TABLE citytime; --_\\";
    ASSERT_EQ(ExecuteStatement("INSERT INTO citytime (c_cityzone, c_cityname, c_countryname) VALUES (?, ?, ?)",
                               {8.0, tricky, "中国"}),
              1);
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT c_cityname, c_countryname, c_cityzone FROM citytime WHERE c_cityname = ?",
                           {tricky}, &t));
    ASSERT_EQ(t.rows(), 1);
    EXPECT_EQ(t.Text(0, 0), tricky);
    EXPECT_EQ(t.Text(0, 1), "中国");
    EXPECT_DOUBLE_EQ(t.Real(0, 2), 8.0);
    EXPECT_TRUE(MainDatabase().HasTable("citytime"));
}

TEST(Database, FailuresAreResults) {
    MainDatabaseFixture db;
    EXPECT_EQ(ExecuteStatement("DELETE FROM no_such_table WHERE id = ?", {1}), 0);
    EXPECT_FALSE(MainDatabase().LastError().empty());
    SqlTable t;
    EXPECT_FALSE(QueryTable("SELECT * FROM no_such_table", {}, &t));
    EXPECT_EQ(t.rows(), 0);
    CloseDatabase();
    EXPECT_EQ(ExecuteStatement("SELECT 1"), 0);
    EXPECT_EQ(UpgradeSchema(), 0);
}

TEST(Database, NullsAndNumbersReadAsTheLoadersExpect) {
    MainDatabaseFixture db;
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT NULL, '12abc', ' -7', 'x', 99999999999, ?", {"闰"}, &t));
    EXPECT_TRUE(t.IsNull(0, 0));
    EXPECT_EQ(t.Int(0, 0), 0);
    EXPECT_EQ(t.Text(0, 0), "");
    EXPECT_EQ(t.Int(0, 1), 12);
    EXPECT_EQ(t.Int(0, 2), -7);
    EXPECT_EQ(t.Int(0, 3), 0);
    EXPECT_EQ(t.Int64(0, 4), 99999999999LL);
    EXPECT_EQ(t.Text(0, 5), "闰");
}

TEST(Database, ReadOnlyOpenNeverCreatesOrWrites) {
    TempDir dir;
    Database db;
    EXPECT_FALSE(db.OpenReadOnly(dir.File("missing.dll")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(dir.File("missing.dll"))));

    {
        Database w;
        ASSERT_TRUE(w.Open(dir.File("ro.dll")));
        ASSERT_EQ(w.Execute("CREATE TABLE t (a)"), 1);
    }
    ASSERT_TRUE(db.OpenReadOnly(dir.File("ro.dll")));
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (1)"), 0);
    EXPECT_EQ(UpgradeSchema(db), 0);  // cannot create the missing tables
}

TEST(Database, CanWriteTriesAChangeAndTakesItBack) {
    TempDir dir;
    Database db;
    EXPECT_FALSE(db.CanWrite());  // nothing open
    ASSERT_TRUE(db.Open(dir.File("rw.dll")));
    ASSERT_EQ(db.Execute("CREATE TABLE t (a)"), 1);
    EXPECT_TRUE(db.CanWrite());
    EXPECT_FALSE(db.HasTable("rilo_write_probe"));
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (1)"), 1);  // no transaction was left open
    {
        ReadBatch batch(db);
        EXPECT_TRUE(db.CanWrite());
    }
    db.Close();

    ASSERT_TRUE(db.OpenReadOnly(dir.File("rw.dll")));
    EXPECT_FALSE(db.CanWrite());
    db.Close();

    // A folder that takes no new file: here the journal's name is taken by a folder, so a
    // change cannot be made.
    namespace fs = std::filesystem;
    const fs::path journal = fs::u8path(dir.File("rw.dll-journal"));
    fs::create_directory(journal);
    ASSERT_TRUE(db.Open(dir.File("rw.dll")));
    EXPECT_FALSE(db.CanWrite());
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (2)"), 0);
    fs::remove(journal);
    EXPECT_TRUE(db.CanWrite());
}

// Another program holding the file: a write waits for it within the busy time-out, and one it
// outlasts is told to the handler; reads and a statement's own errors are not.
TEST(Database, AWriteTheFileRefusedIsToldAndOneThatCouldWaitIsNot) {
    TempDir dir;
    Database db, other;
    ASSERT_TRUE(db.Open(dir.File("held.dll")));
    ASSERT_EQ(db.Execute("CREATE TABLE t (a)"), 1);
    std::vector<WriteFailure> told;
    db.SetWriteFailureHandler([&told](const WriteFailure& f) { told.push_back(f); });
    ASSERT_TRUE(other.Open(dir.File("held.dll")));

    // Let go of within the time-out: the write waits and goes through.
    ASSERT_EQ(other.Execute("BEGIN EXCLUSIVE"), 1);
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Execute("COMMIT");
    });
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (1)"), 1);
    release.join();
    EXPECT_TRUE(told.empty());

    // Held past it: refused, told as busy, and the row is not there.
    db.SetBusyTimeout(50);
    ASSERT_EQ(other.Execute("BEGIN EXCLUSIVE"), 1);
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (2)"), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].busy);
    EXPECT_FALSE(told[0].error.empty());
    SqlTable rows;
    EXPECT_FALSE(db.Query("SELECT a FROM t", &rows));  // a read refused is no lost change
    EXPECT_EQ(told.size(), 1u);
    ASSERT_EQ(other.Execute("COMMIT"), 1);

    EXPECT_EQ(db.Execute("ALTER TABLE t ADD a"), 0);  // the column is there: nothing refused
    EXPECT_EQ(db.Execute("INSERT INTO missing VALUES (1)"), 0);
    EXPECT_EQ(told.size(), 1u);
    ASSERT_TRUE(db.Query("SELECT a FROM t", &rows));
    EXPECT_EQ(rows.rows(), 1);
    db.Close();

    // A file opened read-only refuses every change, and says so.
    ASSERT_TRUE(db.OpenReadOnly(dir.File("held.dll")));
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (3)"), 0);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[1].busy);
}

TEST(UpgradeSchema, NewEmptyFileGetsTablesSettingsAndSkins) {
    MainDatabaseFixture db;
    for (const char* table : {"system", "skin", "festivals", "reminder", "memo", "citytime"}) {
        EXPECT_TRUE(MainDatabase().HasTable(table)) << table;
    }
    EXPECT_EQ(Count("SELECT count(*) FROM system"), 1);
    EXPECT_GT(Count("SELECT count(*) FROM skin"), 0);
    // Defaults that never surprise: nothing changes the machine, the tray date is on, and the
    // mini clock shows a delivered skin.
    LoadSettings();
    const SettingsRecord& s = Settings();
    EXPECT_EQ(s.s_autostart, 0);
    EXPECT_EQ(s.s_playtime, 0);
    EXPECT_EQ(s.s_synctime, 0);
    EXPECT_EQ(s.s_showdatetray, 1);
    EXPECT_EQ(s.s_dateindesktop, 0);
    EXPECT_EQ(s.s_showclock, 1);
    LoadSkins();
    EXPECT_NE(FindSkinById(s.s_clockskin), nullptr);
}

TEST(DeliveredDatabase, IsCurrentAndLeftAsItIs) {
    TempDir dir;
    namespace fs = std::filesystem;
    const fs::path delivered = fs::u8path(RILO_DELIVERED_DIR "/RiloCalendar.dll");
    ASSERT_TRUE(fs::exists(delivered)) << delivered;
    fs::copy_file(delivered, fs::u8path(dir.File("RiloCalendar.dll")));
    ASSERT_TRUE(OpenDatabase(dir.File("RiloCalendar.dll")));
    SqlTable before;
    ASSERT_TRUE(QueryTable("SELECT name, sql FROM sqlite_master ORDER BY name", {}, &before));
    EXPECT_EQ(UpgradeSchema(), 1);
    SqlTable after;
    ASSERT_TRUE(QueryTable("SELECT name, sql FROM sqlite_master ORDER BY name", {}, &after));
    ASSERT_EQ(after.rows(), before.rows());
    for (int r = 0; r < after.rows(); ++r) EXPECT_EQ(after.Text(r, 1), before.Text(r, 1));
    EXPECT_EQ(Count("SELECT count(*) FROM system"), 1);
    LoadSettings();
    LoadSkins();
    const SkinRecord* skin = FindSkinById(Settings().s_clockskin);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->kind, 0);
    EXPECT_EQ(skin->name, "青瓷");  // texts are stored as GBK
    CloseDatabase();

    Database history;
    ASSERT_TRUE(history.OpenReadOnly(RILO_DELIVERED_DIR "/histoday.dll"));
    EXPECT_TRUE(history.HasTable("histoday"));
}

TEST(UpgradeSchema, SecondStartLeavesTheDatabaseAsItIs) {
    MainDatabaseFixture db;
    ASSERT_EQ(ExecuteStatement("UPDATE system SET s_gridline = 0, s_backpicture = ?", {"C:\\pic.jpg"}), 1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO festivals (f_name) VALUES ('x')"), 1);
    const int skins = Count("SELECT count(*) FROM skin");
    EXPECT_EQ(UpgradeSchema(), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM system"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM skin"), skins);
    EXPECT_EQ(Count("SELECT count(*) FROM festivals"), 1);
    LoadSettings();
    EXPECT_EQ(Settings().s_gridline, 0);
    EXPECT_EQ(Settings().s_backpicture, "C:\\pic.jpg");
}

TEST(UpgradeSchema, OldLayoutGainsTheTwoColumnsAndKeepsItsValues) {
    TempDir dir;
    ASSERT_TRUE(OpenDatabase(dir.File("old.dll")));
    ASSERT_EQ(ExecuteStatement(kOldSystemTable), 1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO system (s_playtime, s_gridline, s_clockskin, s_backpicture) "
                               "VALUES (1, 1, 7, 'D:\\it''s.bmp')"),
              1);
    ASSERT_EQ(ExecuteStatement("CREATE TABLE skin (k_id, k_type, k_name, k_file)"), 1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO skin VALUES (7, 0, 'mine', 'mine.bmp')"), 1);
    EXPECT_EQ(UpgradeSchema(), 1);
    LoadSettings();
    EXPECT_EQ(Settings().s_showdatetray, 1);
    EXPECT_EQ(Settings().s_dateindesktop, 0);
    EXPECT_EQ(Settings().s_playtime, 1);
    EXPECT_EQ(Settings().s_clockskin, 7);
    EXPECT_EQ(Settings().s_backpicture, "D:\\it's.bmp");
    // The user's own skin table is not touched; missing tables are made.
    EXPECT_EQ(Count("SELECT count(*) FROM skin"), 1);
    EXPECT_TRUE(MainDatabase().HasTable("reminder"));
    EXPECT_EQ(UpgradeSchema(), 1);  // and a second start changes nothing
    EXPECT_EQ(Count("SELECT count(*) FROM system"), 1);
    CloseDatabase();
}

TEST(UpgradeSchema, TablesWithoutSettingsRowGetTheDefaultRow) {
    TempDir dir;
    ASSERT_TRUE(OpenDatabase(dir.File("norow.dll")));
    ASSERT_EQ(ExecuteStatement(kOldSystemTable), 1);
    EXPECT_EQ(UpgradeSchema(), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM system"), 1);
    // A setting saved now survives a restart.
    LoadSettings();
    Settings().s_gridline = 0;
    Settings().s_play12 = 1;
    EXPECT_EQ(SaveSettings(), 1);
    CloseDatabase();
    ASSERT_TRUE(OpenDatabase(dir.File("norow.dll")));
    EXPECT_EQ(UpgradeSchema(), 1);
    LoadSettings();
    EXPECT_EQ(Settings().s_gridline, 0);
    EXPECT_EQ(Settings().s_play12, 1);
    CloseDatabase();
}

TEST(UpgradeSchema, AFileThatIsNotADatabaseIsRefusedUntouched) {
    TempDir dir;
    const std::string junk = "This is not an SQLite file, just text.\n" + std::string(600, 'x');
    dir.Write("junk.dll", junk);
    ASSERT_TRUE(OpenDatabase(dir.File("junk.dll")));  // SQLite reads lazily
    EXPECT_EQ(UpgradeSchema(), 0);
    LoadSettings();
    EXPECT_EQ(Settings().s_showdatetray, 0);
    EXPECT_EQ(SaveSettings(), 0);
    CloseDatabase();
    EXPECT_EQ(dir.Read("junk.dll"), junk);
}

class RecordingEffects : public SettingsEffects {
public:
    bool ApplyAutostart(bool enabled, std::string* error) override {
        autostart.push_back(enabled);
        if (refuseAutostart) *error = "无法写入开机自动启动项";
        return !refuseAutostart;
    }
    bool refuseAutostart = false;
    void SetTrayColors(std::uint32_t type, std::int32_t useDefault, std::uint32_t time, std::uint32_t week,
                       std::uint32_t date) override {
        colors = {type, static_cast<std::uint32_t>(useDefault), time, week, date};
        ++colorCalls;
    }
    void SetTime12(int use12Hour) override { time12.push_back(use12Hour); }
    std::vector<bool> autostart;
    std::vector<std::uint32_t> colors;
    int colorCalls = 0;
    std::vector<int> time12;
};

TEST(Settings, SaveWritesEveryFieldAndHandsOnTheEffects) {
    MainDatabaseFixture db;
    RecordingEffects effects;
    SetSettingsEffects(&effects);
    LoadSettings();
    SettingsRecord& s = Settings();
    // A hand colour changed in memory earlier reaches the row with a later save of any caller.
    s.s_hourcolor = 0x112233;
    s.s_deskskin = 4;
    s.s_traydatetype = 2;
    s.s_traydefaultcolor = 0;
    s.s_traytimecolor = 0xFF;
    s.s_trayweekcolor = 0xFF00;
    s.s_traydatecolor = 0xFF0000;
    s.s_backpicture = "C:\\Users\\O'Brien\\100%_pic.jpg";
    EXPECT_EQ(SaveSettings(), 1);
    EXPECT_EQ(effects.autostart, std::vector<bool>{false});  // removes an entry never written
    EXPECT_EQ(effects.colors, (std::vector<std::uint32_t>{2, 0, 0xFF, 0xFF00, 0xFF0000}));

    const SettingsRecord saved = s;
    LoadSettings();
    EXPECT_EQ(Settings().s_hourcolor, 0x112233);
    EXPECT_EQ(Settings().s_deskskin, 4);
    EXPECT_EQ(Settings().s_backpicture, saved.s_backpicture);
    EXPECT_EQ(Settings().s_traydatecolor, 0xFF0000);

    // The effects run even when the row cannot be written.
    ASSERT_EQ(ExecuteStatement("DROP TABLE system"), 1);
    EXPECT_EQ(SaveSettings(), 0);
    EXPECT_EQ(effects.colorCalls, 2);
    SetSettingsEffects(nullptr);
}

// Stands for a window that shows settings.
class RecordingListener : public SettingsListener {
public:
    void OnSettingsChanged(const SettingsRecord& before, const SettingsRecord& after) override {
        changes.push_back({before, after});
    }
    std::vector<std::pair<SettingsRecord, SettingsRecord>> changes;
};

TEST(Settings, EveryStoredChangeReachesEveryListenerWithWhatWasStoredBefore) {
    MainDatabaseFixture db;
    RecordingEffects effects;
    SetSettingsEffects(&effects);
    LoadSettings();
    const SettingsRecord loaded = Settings();
    RecordingListener grid, clock, gone;
    AddSettingsListener(&grid);
    AddSettingsListener(&clock);
    AddSettingsListener(&grid);  // once only
    AddSettingsListener(&gone);
    RemoveSettingsListener(&gone);

    SettingsRecord next = Settings();
    next.s_gridline = loaded.s_gridline ? 0 : 1;
    next.s_traydatetype = 1;
    SettingsSaveOutcome outcome = ChangeSettings(next);
    EXPECT_TRUE(outcome.stored);
    EXPECT_TRUE(outcome.autostartApplied);
    ASSERT_EQ(grid.changes.size(), 1u);
    ASSERT_EQ(clock.changes.size(), 1u);
    EXPECT_TRUE(gone.changes.empty());
    EXPECT_EQ(grid.changes[0].first.s_gridline, loaded.s_gridline);
    EXPECT_EQ(grid.changes[0].second.s_gridline, next.s_gridline);
    EXPECT_EQ(clock.changes[0].second.s_traydatetype, 1);

    // A hand colour changed in memory is announced with the next save of anyone, against what
    // the previous save stored.
    Settings().s_hourcolor = 0x0000FF;
    SaveSettings();
    ASSERT_EQ(clock.changes.size(), 2u);
    EXPECT_EQ(clock.changes[1].first.s_gridline, next.s_gridline);
    EXPECT_EQ(clock.changes[1].first.s_hourcolor, loaded.s_hourcolor);
    EXPECT_EQ(clock.changes[1].second.s_hourcolor, 0x0000FF);

    // A refused start-with-Windows entry is told to the caller; the row is still written.
    effects.refuseAutostart = true;
    next = Settings();
    next.s_autostart = 1;
    outcome = ChangeSettings(next);
    EXPECT_TRUE(outcome.stored);
    EXPECT_FALSE(outcome.autostartApplied);
    EXPECT_EQ(outcome.autostartError, "无法写入开机自动启动项");
    // And a row that cannot be written is told as well; the listeners still hear of it.
    ASSERT_EQ(ExecuteStatement("DROP TABLE system"), 1);
    EXPECT_FALSE(ChangeSettings(next).stored);
    EXPECT_EQ(grid.changes.size(), 4u);

    RemoveSettingsListener(&grid);
    RemoveSettingsListener(&clock);
    SetSettingsEffects(nullptr);
}

// The start hands the loaded record to the effects once, through the same object a save uses;
// each later change goes through the one door and is told once.
TEST(Settings, TheStartAppliesEveryEffectOnceAndEachChangeIsToldOnce) {
    MainDatabaseFixture db;
    ASSERT_EQ(ExecuteStatement("UPDATE system SET s_autostart = 1, s_play12 = 1, s_traydatetype = 1, "
                               "s_traydefaultcolor = 0, s_traytimecolor = 255, s_trayweekcolor = 65280, "
                               "s_traydatecolor = 16711680"),
              1);
    RecordingEffects effects;
    SetSettingsEffects(&effects);
    RecordingListener window;
    AddSettingsListener(&window);
    LoadSettings();
    EXPECT_TRUE(effects.autostart.empty()) << "loading alone changes nothing outside";
    EXPECT_EQ(effects.colorCalls, 0);

    std::string error;
    EXPECT_TRUE(ApplySettingsEffects(&error));
    EXPECT_EQ(effects.autostart, std::vector<bool>{true});
    EXPECT_EQ(effects.colors, (std::vector<std::uint32_t>{1, 0, 255, 65280, 16711680}));
    EXPECT_EQ(effects.colorCalls, 1);
    EXPECT_EQ(effects.time12, std::vector<int>{1});
    EXPECT_TRUE(window.changes.empty()) << "nothing was stored";

    // The hour form of the time dialog, then the grid lines of the settings dialog: each told
    // once, each handing every effect on once more.
    struct Change {
        const char* name;
        std::int32_t SettingsRecord::*field;
        std::int32_t value;
        int time12;
    } changes[] = {
        {"24-hour form", &SettingsRecord::s_play12, 0, 0},
        {"grid lines", &SettingsRecord::s_gridline, 0, 0},
        {"a stored 2 is no 12-hour form", &SettingsRecord::s_play12, 2, 0},
        {"12-hour form", &SettingsRecord::s_play12, 1, 1},
    };
    std::vector<int> time12 = effects.time12;
    for (const Change& c : changes) {
        const std::size_t told = window.changes.size();
        SettingsRecord next = Settings();
        next.*c.field = c.value;
        EXPECT_TRUE(ChangeSettings(next).stored) << c.name;
        ASSERT_EQ(window.changes.size(), told + 1) << c.name;
        EXPECT_EQ(window.changes.back().second.*c.field, c.value) << c.name;
        time12.push_back(c.time12);
        EXPECT_EQ(effects.time12, time12) << c.name;
        EXPECT_EQ(effects.autostart.size(), time12.size()) << c.name;
        EXPECT_EQ(effects.colorCalls, static_cast<int>(time12.size())) << c.name;
    }

    // A refused start entry at start is told to the caller.
    effects.refuseAutostart = true;
    EXPECT_FALSE(ApplySettingsEffects(&error));
    EXPECT_EQ(error, "无法写入开机自动启动项");
    RemoveSettingsListener(&window);
    SetSettingsEffects(nullptr);
    // Without effects the start hands nothing on and fails nothing.
    EXPECT_TRUE(ApplySettingsEffects());
}

TEST(Settings, TheDialogShowsTheNearestChoiceAndRefusesValuesItCannotShow) {
    SettingsRecord stored;
    stored.s_playtime = 2;
    stored.s_traydatetype = 5;
    stored.s_mintray = -3;
    stored.s_gridline = 1;
    const SettingsRecord shown = ShownSettings(stored);
    EXPECT_EQ(shown.s_playtime, 1);
    EXPECT_EQ(shown.s_traydatetype, 2);
    EXPECT_EQ(shown.s_mintray, 0);
    EXPECT_EQ(shown.s_gridline, 1);
    EXPECT_EQ(ShownSettings(SettingsRecord{}).s_traydatetype, 0);
    EXPECT_EQ(ValidateSettings(shown), "");

    struct Case {
        const char* name;
        std::int32_t SettingsRecord::*field;
        std::int32_t value;
        bool refused;
    } cases[] = {
        {"a flag of 2", &SettingsRecord::s_playtime, 2, true},
        {"a negative flag", &SettingsRecord::s_autostart, -1, true},
        {"no date type chosen", &SettingsRecord::s_traydatetype, -1, true},
        {"a date type past the three", &SettingsRecord::s_traydatetype, 3, true},
        {"alternating dates", &SettingsRecord::s_traydatetype, 2, false},
        {"a colour with a high byte", &SettingsRecord::s_traydatecolor, 0x01000000, true},
        {"white", &SettingsRecord::s_traytimecolor, 0xFFFFFF, false},
        {"a flag of 1", &SettingsRecord::s_showdatetray, 1, false},
    };
    for (const Case& c : cases) {
        SettingsRecord edited = shown;
        edited.*c.field = c.value;
        EXPECT_EQ(!ValidateSettings(edited).empty(), c.refused) << c.name;
    }
}

TEST(Settings, LoadClampsAndTruncates) {
    MainDatabaseFixture db;
    struct Case {
        int stored, loaded;
    };
    for (const Case& c : {Case{12, 0}, Case{-1, 0}, Case{9, 9}, Case{0, 0}}) {
        ASSERT_EQ(ExecuteStatement("UPDATE system SET s_clocktransparency = ?", {c.stored}), 1);
        LoadSettings();
        EXPECT_EQ(Settings().s_clocktransparency, c.loaded) << c.stored;
    }
    // 300 bytes of path whose 259-byte cut falls inside a double-byte character.
    const std::string path = "C:\\" + std::string(255, 'a') + "图片图片图片图片图片图片图片图片图片图片图片.jpg";
    ASSERT_EQ(ExecuteStatement("UPDATE system SET s_backpicture = ?", {path}), 1);
    LoadSettings();
    EXPECT_EQ(Settings().s_backpicture, path.substr(0, 259 - 1));
    // NULL columns keep 0; a later row overwrites where it is not NULL.
    ASSERT_EQ(ExecuteStatement("UPDATE system SET s_gridline = 1, s_mintray = 1, s_showclock = NULL"), 1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO system (s_gridline, s_mintray) VALUES (0, NULL)"), 1);
    LoadSettings();
    EXPECT_EQ(Settings().s_gridline, 0);
    EXPECT_EQ(Settings().s_mintray, 1);
    EXPECT_EQ(Settings().s_showclock, 0);
}

TEST(Skins, OrderedByKindThenIdAndLookedUpBothWays) {
    MainDatabaseFixture db;
    ASSERT_EQ(ExecuteStatement("DELETE FROM skin"), 1);
    EXPECT_EQ(LoadSkins(), 1);
    EXPECT_EQ(FindSkinById(1), nullptr);
    EXPECT_EQ(FindSkinByPosition(0), nullptr);

    const std::string longName(300, 'n');
    for (const SqlParams& row : {SqlParams{1, 2, "b", "b.bmp"}, SqlParams{0, 5, longName, "a.bmp"},
                                 SqlParams{0, 3, SqlValue(), SqlValue()}}) {
        ASSERT_EQ(ExecuteStatement("INSERT INTO skin (k_type, k_id, k_name, k_file) VALUES (?, ?, ?, ?)", row), 1);
    }
    EXPECT_EQ(LoadSkins(), 1);
    ASSERT_EQ(Skins().Count(), 3u);
    EXPECT_EQ(FindSkinByPosition(0)->id, 3);
    EXPECT_EQ(FindSkinByPosition(1)->id, 5);
    EXPECT_EQ(FindSkinByPosition(2)->id, 2);
    EXPECT_EQ(FindSkinByPosition(3), nullptr);
    EXPECT_EQ(FindSkinById(2)->kind, 1);
    EXPECT_EQ(FindSkinById(3)->name, "");
    EXPECT_EQ(FindSkinById(5)->name.size(), 259u);
    EXPECT_EQ(FindSkinById(4), nullptr);

    ASSERT_EQ(ExecuteStatement("DROP TABLE skin"), 1);
    EXPECT_EQ(LoadSkins(), 1);
    EXPECT_EQ(Skins().Count(), 0u);
}

TEST(Collections, FreeCollectionsEmptiesAllFour) {
    MainDatabaseFixture db;
    ASSERT_EQ(ExecuteStatement("INSERT INTO festivals (f_name, f_month, f_day) VALUES ('a', 1, 1)"), 1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO reminder (r_subject) VALUES ('b')"), 1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO memo (m_title, m_rtf) VALUES ('c', 'c.dat')"), 1);
    LoadFestivals();
    LoadReminders();
    LoadNotes();
    LoadSkins();
    ASSERT_EQ(Festivals().Count() + Reminders().Count() + Notes().Count(), 3u);
    ASSERT_GT(Skins().Count(), 0u);
    FreeCollections();
    EXPECT_EQ(Festivals().Count() + Reminders().Count() + Notes().Count() + Skins().Count(), 0u);
}

}  // namespace
}  // namespace rilo
