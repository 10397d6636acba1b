// The main window's rules that need no window: the timers' decisions, the taskbar's lunar text,
// where the profile lives, and what each command of the menus does.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/ProfileKeys.h"

namespace rilo {

// ---- timer 2001 ------------------------------------------------------------------------------

// The speaking clock and the background clock synchronisation, which the timer only starts;
// the program installs the real ones, tests a recorder.
class TimeServices {
public:
    virtual ~TimeServices() = default;
    virtual void StartTimeAnnouncement() = 0;
    virtual void StartBackgroundSync() = 0;
};
void SetTimeServices(TimeServices* services);  // nullptr: the timers start nothing
TimeServices* CurrentTimeServices();

constexpr TimeValue kSyncInterval = 21600;  // six hours

// One announcement per full hour: armed again only by a tick of minute 0 at second 10 or later,
// so the ticks of seconds 1 ... 9 after an announcement stay silent.
class HourlyChime {
public:
    // True when this tick announces. `playTime` is s_playtime; only 1 means "announce".
    bool Tick(const std::tm& local, std::int32_t playTime);
    bool Armed() const { return armed_; }

private:
    bool armed_ = true;
};

// Starts a synchronisation at the first tick and then whenever six hours have passed since the
// last start; the previous one is never waited for. The six hours are measured on a monotonic
// clock (`elapsed`, seconds from any fixed point), so a synchronisation that moves the wall
// clock back does not hold off the next ones.
class SyncSchedule {
public:
    bool Tick(TimeValue elapsed, std::int32_t syncTime);

private:
    bool started_ = false;
    TimeValue last_ = 0;
};

// Both rules of one tick of timer 2001, handing the work to the installed time services: `now`
// is the wall clock, `elapsed` the monotonic one.
class ClockTimer {
public:
    void Tick(TimeValue now, TimeValue elapsed, std::int32_t playTime, std::int32_t syncTime);
    const HourlyChime& Chime() const { return chime_; }

private:
    HourlyChime chime_;
    SyncSchedule sync_;
};

// ---- timer 2003 ------------------------------------------------------------------------------

// The home page opens at the first tick and after every gap of six hours or more between two
// ticks (a long sleep); an empty address never opens anything.
class HomePageSchedule {
public:
    bool Tick(TimeValue now, const std::string& homePage);

private:
    TimeValue lastTick_ = -1;
};

// ---- timer 2002: the taskbar's lunar text -----------------------------------------------------

// 「[农]十一月初九」, 「[闰]四月初一」 for a leap month; "" outside the lunar table.
std::string LunarTrayText(int year, int month, int day);

// Makes the text once per day of the month unless forced.
class LunarTextRefresh {
public:
    // True with `text` filled when the text is to be handed on.
    bool Refresh(TimeValue now, bool force, std::string* text);

private:
    int lastDay_ = -1;
};

// ---- files beside the executable ---------------------------------------------------------------

// The executable's path up to and including its last backslash (or slash); "" without one.
std::wstring ProgramDirectoryOf(const std::wstring& executablePath);
// The profile is an INI file beside the executable, named after it: "RiloCalendar.ini".
std::wstring ProfilePathOf(const std::wstring& executablePath);

// The start-with-Windows command: the executable's full path in double quotes, so that a path
// with spaces cannot start another program.
std::wstring AutostartCommand(const std::wstring& executablePath);

// The two addresses of the implementation's own; both empty unless the profile sets them.
struct ShellAddresses {
    std::string homePage;
    std::string feedbackMail;
};

constexpr const char* kVersion = "2.52";

// The menu commands that lead to an address the profile does not give (the home page, the
// sponsor and support commands, the feedback mail): they are left out of the menus.
std::vector<int> CommandsWithoutAddress(const ShellAddresses& addresses);
// The about box's notice; it asks for a click on the advertisement only where there is one.
std::string AboutNotice(const ShellAddresses& addresses);

// ---- commands ----------------------------------------------------------------------------------

enum class CommandAction {
    ShowClock,
    ShowDeskCalendar,
    ShowMainWindow,
    FestivalList,
    ReminderList,
    CityTime,
    History,  // the data file is looked for first
    AlmanacToday,
    NewNote,
    TimeDate,
    SettingsDialog,
    SpeakTime,
    HelpFile,
    About,
    FeedbackMail,
    HomePage,           // shown hidden, outcome ignored
    HomePageMaximised,  // the sponsor commands
    Quit,
    CloseButton,
    MenuButton,
    NoteItem,
};

// How a command meets the no-dialog-open flag.
enum class DialogGate {
    None,     // runs whatever is open
    Modal,    // does nothing while a dialog is open; holds the flag while its own runs
    Refuses,  // while a dialog is open it says so instead (the quit command)
};

// What shows a change once a dialog has closed: the clock's date, which nothing announces.
// Settings and records reach the windows on their own as they are stored.
enum Refresh : unsigned {
    kRefreshNothing = 0,
    kRefreshGrid = 1,          // the month grid's days and marks
    kRefreshTodayLine = 2,     // the line below the grid
    kRefreshDeskCalendar = 4,
    kRefreshTrayText = 8,      // the taskbar clock's lunar text
};

struct CommandEntry {
    int id;
    CommandAction action;
    DialogGate gate;
    unsigned refresh = kRefreshNothing;
};

// The entry of a command id, nullptr for an id the main window does not handle. Note items
// (40000 ... 40100) share one entry.
const CommandEntry* FindCommand(int id);
// The note menu's position for a note item: 1 ... 99, or 0 for ids that choose nothing.
int NoteItemPosition(int id);

// The no-dialog-open flag: one modal dialog of the main window at a time.
class DialogFlag {
public:
    bool NoDialogOpen() const { return free_; }
    // False while a dialog holds the flag; otherwise takes it.
    bool Take();
    void Give() { free_ = true; }

private:
    bool free_ = true;
};

}  // namespace rilo
