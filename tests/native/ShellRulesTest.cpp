// The main window's rules without a window: when the timers announce, synchronise and open the
// home page, the taskbar's lunar text, the profile's place and the command table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "resources/resource.h"
#include "shell/ShellRules.h"

namespace rilo {
namespace {

TimeValue L(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return LocalTime(y, mo, d, h, mi, s); }

class RecordingServices : public TimeServices {
public:
    std::vector<TimeValue> announcements, syncs;
    TimeValue now = 0;
    void StartTimeAnnouncement() override { announcements.push_back(now); }
    void StartBackgroundSync() override { syncs.push_back(now); }
};

class ShellClockTimerTest : public ::testing::Test {
protected:
    void SetUp() override { SetTimeServices(&services); }
    void TearDown() override { SetTimeServices(nullptr); }
    // One tick per second over [from, to].
    void Run(TimeValue from, TimeValue to, int playTime, int syncTime) {
        for (TimeValue t = from; t <= to; ++t) {
            services.now = t;
            timer.Tick(t, t, playTime, syncTime);
        }
    }
    RecordingServices services;
    ClockTimer timer;
};

TEST_F(ShellClockTimerTest, AnnouncesOncePerFullHourAndRearmsAtSecondTen) {
    Run(L(2024, 5, 1, 9, 59, 50), L(2024, 5, 1, 10, 0, 9), 1, 0);
    ASSERT_EQ(services.announcements, std::vector<TimeValue>{L(2024, 5, 1, 10, 0, 0)});
    EXPECT_FALSE(timer.Chime().Armed());
    Run(L(2024, 5, 1, 10, 0, 10), L(2024, 5, 1, 11, 0, 5), 1, 0);
    EXPECT_EQ(services.announcements.size(), 2u);
    EXPECT_EQ(services.announcements.back(), L(2024, 5, 1, 11, 0, 0));
}

TEST_F(ShellClockTimerTest, OnlyPlayTimeOneAnnounces) {
    for (int playTime : {0, 2, -1}) {
        ClockTimer fresh;
        fresh.Tick(L(2024, 5, 1, 10, 0, 0), 0, playTime, 0);
        EXPECT_TRUE(fresh.Chime().Armed()) << playTime;
    }
    EXPECT_TRUE(services.announcements.empty());
}

TEST(ShellHourlyChimeTest, HourWithoutLateTickStaysDisarmedUntilOneComes) {
    HourlyChime chime;
    auto at = [](int hour, int minute, int second) {
        std::tm tm{};
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        return tm;
    };
    EXPECT_TRUE(chime.Tick(at(10, 0, 3), 1));
    // The ticks of 10:00 stop before second 10 (the machine slept): 11:00 stays silent.
    EXPECT_FALSE(chime.Tick(at(10, 1, 0), 1));
    EXPECT_FALSE(chime.Tick(at(11, 0, 2), 1));
    EXPECT_FALSE(chime.Tick(at(11, 0, 12), 1));
    EXPECT_TRUE(chime.Armed());
    EXPECT_TRUE(chime.Tick(at(12, 0, 0), 1));
}

TEST_F(ShellClockTimerTest, SynchronisesAtTheFirstTickThenEverySixHours) {
    const TimeValue start = L(2024, 5, 1, 8, 0, 1);
    Run(start, start + 2 * kSyncInterval, 0, 1);
    EXPECT_EQ(services.syncs, (std::vector<TimeValue>{start, start + kSyncInterval, start + 2 * kSyncInterval}));
}

TEST_F(ShellClockTimerTest, NoSynchronisationWhileSwitchedOff) {
    const TimeValue start = L(2024, 5, 1, 8, 0, 1);
    timer.Tick(start, 0, 0, 0);
    timer.Tick(start + kSyncInterval, kSyncInterval, 0, 0);
    EXPECT_TRUE(services.syncs.empty());
    // Switched on later: the first tick synchronises at once.
    services.now = start + kSyncInterval + 1;
    timer.Tick(services.now, kSyncInterval + 1, 0, 1);
    EXPECT_EQ(services.syncs.size(), 1u);
}

TEST_F(ShellClockTimerTest, IntervalFollowsTheMonotonicClockNotTheWallClock) {
    // Shortly after the machine starts the monotonic clock is small: the first tick still counts.
    const TimeValue wall = L(2024, 5, 1, 8, 0, 1);
    timer.Tick(wall, 5, 0, 1);
    // The synchronisation set the wall clock back a day; six monotonic hours later the next runs.
    timer.Tick(wall - 86400, 6, 0, 1);
    timer.Tick(wall - 86400 + kSyncInterval, 5 + kSyncInterval - 1, 0, 1);
    EXPECT_EQ(services.syncs.size(), 1u);
    timer.Tick(wall - 86400 + kSyncInterval + 1, 5 + kSyncInterval, 0, 1);
    EXPECT_EQ(services.syncs.size(), 2u);
    // A wall clock moved forward a day brings no extra one.
    timer.Tick(wall + 2 * 86400, 6 + kSyncInterval, 0, 1);
    EXPECT_EQ(services.syncs.size(), 2u);
}

TEST(ShellHomePageScheduleTest, OpensAtFirstTickAndAfterLongGapsOnly) {
    const std::string page = "http://www.example.org/";
    HomePageSchedule schedule;
    const TimeValue start = L(2024, 5, 1, 8, 0, 30);
    EXPECT_TRUE(schedule.Tick(start, page));
    int opened = 0;
    for (TimeValue t = start + 30; t <= start + 2 * kSyncInterval; t += 30) opened += schedule.Tick(t, page);
    EXPECT_EQ(opened, 0) << "regular ticks never reach the six-hour gap";
    const TimeValue last = start + 2 * kSyncInterval;
    EXPECT_FALSE(schedule.Tick(last + kSyncInterval - 1, page));
    EXPECT_TRUE(schedule.Tick(last + kSyncInterval - 1 + kSyncInterval, page)) << "wake after a long sleep";
}

TEST(ShellHomePageScheduleTest, EmptyAddressNeverOpensButTheGapIsStillMeasured) {
    HomePageSchedule schedule;
    const TimeValue start = L(2024, 5, 1, 8, 0, 30);
    EXPECT_FALSE(schedule.Tick(start, ""));
    EXPECT_FALSE(schedule.Tick(start + kSyncInterval, ""));
    // The address appears (profile edited): the next opening waits for the next gap.
    EXPECT_FALSE(schedule.Tick(start + kSyncInterval + 30, "http://www.example.org/"));
    EXPECT_TRUE(schedule.Tick(start + 2 * kSyncInterval + 30, "http://www.example.org/"));
}

TEST(ShellLunarTrayTextTest, PublishedLunarDates) {
    struct Case {
        const char* name;
        int y, m, d;
        const char* text;
    } cases[] = {
        {"spring festival 2024", 2024, 2, 10, "[农]正月初一"},
        {"winter month 2024", 2024, 12, 9, "[农]十一月初九"},
        {"leap second month 2023", 2023, 3, 22, "[闰]二月初一"},
        {"leap fourth month 2020, last day", 2020, 6, 20, "[闰]四月廿九"},
        {"before the table", 1900, 1, 30, ""},
        {"after the table", 2101, 1, 29, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LunarTrayText(c.y, c.m, c.d), c.text) << c.name;
}

TEST(ShellLunarTextRefreshTest, HandsOnTextOncePerDayUnlessForced) {
    LunarTextRefresh refresh;
    std::string text;
    ASSERT_TRUE(refresh.Refresh(L(2024, 2, 9, 23, 59, 50), false, &text));
    EXPECT_EQ(text, "[农]十二月三十");
    text.clear();
    EXPECT_FALSE(refresh.Refresh(L(2024, 2, 9, 23, 59, 55), false, &text));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(refresh.Refresh(L(2024, 2, 9, 23, 59, 55), true, &text));
    ASSERT_TRUE(refresh.Refresh(L(2024, 2, 10, 0, 0, 0), false, &text));
    EXPECT_EQ(text, "[农]正月初一");
    // Only the day of the month is compared: the same day number a month later is missed until
    // forced, as the taskbar's text has always been made.
    EXPECT_FALSE(refresh.Refresh(L(2024, 3, 10, 0, 0, 0), false, &text));
}

TEST(ShellProgramFilesTest, DirectoryAndProfileBesideTheExecutable) {
    struct Case {
        const wchar_t* exe;
        const wchar_t* dir;
        const wchar_t* profile;
    } cases[] = {
        {L"C:\\Program Files\\Rilo\\RiloCalendar.exe", L"C:\\Program Files\\Rilo\\",
         L"C:\\Program Files\\Rilo\\RiloCalendar.ini"},
        {L"D:\\v1.2\\RiloCalendar", L"D:\\v1.2\\", L"D:\\v1.2\\RiloCalendar.ini"},
        {L"\\\\server\\share\\日历\\RiloCalendar.exe", L"\\\\server\\share\\日历\\",
         L"\\\\server\\share\\日历\\RiloCalendar.ini"},
        {L"RiloCalendar.exe", L"", L"RiloCalendar.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramDirectoryOf(c.exe), c.dir);
        EXPECT_EQ(ProfilePathOf(c.exe), c.profile);
    }
    EXPECT_EQ(ShellAddresses{}.homePage, "");
    EXPECT_EQ(ShellAddresses{}.feedbackMail, "");
}

TEST(ShellCommandTableTest, ModalCommandsAndTheirGates) {
    struct Case {
        int id;
        CommandAction action;
        DialogGate gate;
    } cases[] = {
        {ID_TRAY_FESTIVALS, CommandAction::FestivalList, DialogGate::Modal},
        {ID_MENU_FESTIVALS, CommandAction::FestivalList, DialogGate::Modal},
        {ID_TRAY_REMINDERS, CommandAction::ReminderList, DialogGate::Modal},
        {ID_MENU_REMINDERS, CommandAction::ReminderList, DialogGate::Modal},
        {ID_TRAY_CITYTIME, CommandAction::CityTime, DialogGate::Modal},
        {ID_TRAY_HISTORY, CommandAction::History, DialogGate::Modal},
        {ID_TRAY_ALMANAC, CommandAction::AlmanacToday, DialogGate::Modal},
        {ID_TRAY_TIMEDATE, CommandAction::TimeDate, DialogGate::Modal},
        {ID_MENU_TIMEDATE, CommandAction::TimeDate, DialogGate::Modal},
        {ID_TRAY_SETTINGS, CommandAction::SettingsDialog, DialogGate::Modal},
        {ID_MENU_SETTINGS, CommandAction::SettingsDialog, DialogGate::Modal},
        {ID_TRAY_ABOUT, CommandAction::About, DialogGate::Modal},
        {ID_MENU_ABOUT, CommandAction::About, DialogGate::Modal},
        {ID_TRAY_NEWNOTE, CommandAction::NewNote, DialogGate::None},
        {ID_TRAY_QUIT, CommandAction::Quit, DialogGate::Refuses},
        {IDC_MAIN_CLOSE, CommandAction::CloseButton, DialogGate::None},
        {IDC_MAIN_SPONSOR, CommandAction::HomePageMaximised, DialogGate::None},
        {ID_TRAY_SPONSOR, CommandAction::HomePageMaximised, DialogGate::None},
        {ID_MENU_SUPPORT, CommandAction::HomePageMaximised, DialogGate::None},
        {ID_TRAY_HOMEPAGE, CommandAction::HomePage, DialogGate::None},
        {ID_TRAY_NOTE_NONE, CommandAction::NoteItem, DialogGate::None},
        {ID_TRAY_NOTE_NONE + 100, CommandAction::NoteItem, DialogGate::None},
    };
    for (const Case& c : cases) {
        const CommandEntry* entry = FindCommand(c.id);
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->action, c.action) << c.id;
        EXPECT_EQ(entry->gate, c.gate) << c.id;
    }
    EXPECT_EQ(FindCommand(ID_TRAY_NOTE_NONE + 101), nullptr);
    EXPECT_EQ(FindCommand(1), nullptr);
    EXPECT_EQ(FindCommand(2), nullptr);
}

TEST(ShellCommandTableTest, WhatIsShownAgainAfterADialogCloses) {
    struct Case {
        const char* name;
        int id;
        unsigned refresh;
    } cases[] = {
        {"festivals reach the windows as they are stored", ID_MENU_FESTIVALS, kRefreshNothing},
        {"from the tray as well", ID_TRAY_FESTIVALS, kRefreshNothing},
        {"reminders reach the windows as they are stored", ID_TRAY_REMINDERS, kRefreshNothing},
        {"a new clock date moves today everywhere", ID_MENU_TIMEDATE,
         kRefreshGrid | kRefreshTodayLine | kRefreshDeskCalendar | kRefreshTrayText},
        {"settings reach the windows when stored", ID_TRAY_SETTINGS, kRefreshNothing},
        {"the about box changes nothing", ID_MENU_ABOUT, kRefreshNothing},
    };
    for (const Case& c : cases) {
        const CommandEntry* entry = FindCommand(c.id);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->refresh, c.refresh) << c.name;
    }
}

TEST(ShellCommandTableTest, OnlyTheFirst99NoteItemsChooseANote) {
    EXPECT_EQ(NoteItemPosition(ID_TRAY_NOTE_NONE), 0) << "the greyed 无";
    EXPECT_EQ(NoteItemPosition(ID_TRAY_NOTE_FIRST), 1);
    EXPECT_EQ(NoteItemPosition(ID_TRAY_NOTE_NONE + 99), 99);
    EXPECT_EQ(NoteItemPosition(ID_TRAY_NOTE_NONE + 100), 0);
}

TEST(ShellDialogFlagTest, OneHolderAtATime) {
    DialogFlag flag;
    ASSERT_TRUE(flag.Take());
    EXPECT_FALSE(flag.NoDialogOpen());
    EXPECT_FALSE(flag.Take());
    flag.Give();
    EXPECT_TRUE(flag.Take());
}

}  // namespace
TEST(ShellRules, TheAboutNoticeAsksForAClickOnlyWhereThereIsAnAdvertisement) {
    EXPECT_EQ(AboutNotice({}), "Rilo日历显示是一款免费软件，可以使用任何功能无限制");
    EXPECT_EQ(AboutNotice({"", "me@example.org"}), "Rilo日历显示是一款免费软件，可以使用任何功能无限制");
    EXPECT_EQ(AboutNotice({"http://www.example.org/", ""}),
              "Rilo日历显示是一款免费软件，可以使用任何功能无限制，但是请你点击一下广告支持作者");
}

}  // namespace rilo
