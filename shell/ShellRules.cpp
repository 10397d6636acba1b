#include "shell/ShellRules.h"

#include <iterator>

#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "resources/resource.h"

namespace rilo {

namespace {
TimeServices* g_timeServices = nullptr;
}  // namespace

void SetTimeServices(TimeServices* services) { g_timeServices = services; }
TimeServices* CurrentTimeServices() { return g_timeServices; }

bool HourlyChime::Tick(const std::tm& local, std::int32_t playTime) {
    if (local.tm_min != 0) return false;
    if (local.tm_sec < 10) {
        if (playTime == 1 && armed_) {
            armed_ = false;
            return true;
        }
        return false;
    }
    armed_ = true;
    return false;
}

bool SyncSchedule::Tick(TimeValue elapsed, std::int32_t syncTime) {
    if (syncTime == 0 || (started_ && elapsed - last_ < kSyncInterval)) return false;
    started_ = true;
    last_ = elapsed;
    return true;
}

void ClockTimer::Tick(TimeValue now, TimeValue elapsed, std::int32_t playTime, std::int32_t syncTime) {
    std::tm local{};
    if (ToLocalTime(now, &local) && chime_.Tick(local, playTime) && g_timeServices) {
        g_timeServices->StartTimeAnnouncement();
    }
    if (sync_.Tick(elapsed, syncTime) && g_timeServices) g_timeServices->StartBackgroundSync();
}

bool HomePageSchedule::Tick(TimeValue now, const std::string& homePage) {
    const bool due = now - lastTick_ >= kSyncInterval;
    lastTick_ = now;
    return due && !homePage.empty();
}

std::string LunarTrayText(int year, int month, int day) {
    const LunarDate lunar = SolarToLunar(year, month, day);
    if (lunar.month == 0) return std::string();
    return std::string(lunar.leap ? "[闰]" : "[农]") + LunarMonthName(lunar.month) + LunarDayName(lunar.day);
}

bool LunarTextRefresh::Refresh(TimeValue now, bool force, std::string* text) {
    std::tm local{};
    if (!ToLocalTime(now, &local)) return false;
    if (local.tm_mday == lastDay_ && !force) return false;
    lastDay_ = local.tm_mday;
    *text = LunarTrayText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return true;
}

namespace {
std::wstring::size_type LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }
}  // namespace

std::wstring ProgramDirectoryOf(const std::wstring& executablePath) {
    const auto cut = LastSeparator(executablePath);
    return cut == std::wstring::npos ? std::wstring() : executablePath.substr(0, cut + 1);
}

std::wstring AutostartCommand(const std::wstring& executablePath) { return L"\"" + executablePath + L"\""; }

std::vector<int> CommandsWithoutAddress(const ShellAddresses& addresses) {
    std::vector<int> commands;
    if (addresses.homePage.empty()) commands = {ID_TRAY_HOMEPAGE, ID_TRAY_SPONSOR, ID_MENU_SUPPORT};
    if (addresses.feedbackMail.empty()) commands.push_back(ID_TRAY_FEEDBACK);
    return commands;
}

std::string AboutNotice(const ShellAddresses& addresses) {
    std::string notice = "Rilo日历显示是一款免费软件，可以使用任何功能无限制";
    if (!addresses.homePage.empty()) notice += "，但是请你点击一下广告支持作者";
    return notice;
}

std::wstring ProfilePathOf(const std::wstring& executablePath) {
    const auto cut = LastSeparator(executablePath);
    const auto nameStart = cut == std::wstring::npos ? 0 : cut + 1;
    auto dot = executablePath.find_last_of(L'.');
    if (dot == std::wstring::npos || dot < nameStart) dot = executablePath.size();
    return executablePath.substr(0, dot) + L".ini";
}

namespace {
using A = CommandAction;
using G = DialogGate;
// A new clock date moves today everywhere. Festivals and reminders reach the windows as they
// are stored.
constexpr unsigned kToday = kRefreshGrid | kRefreshTodayLine | kRefreshDeskCalendar | kRefreshTrayText;
constexpr CommandEntry kCommands[] = {
    {ID_TRAY_SHOWCLOCK, A::ShowClock, G::None},
    {ID_TRAY_SHOWDESKCALENDAR, A::ShowDeskCalendar, G::None},
    {ID_TRAY_SHOWMAIN, A::ShowMainWindow, G::None},
    {ID_TRAY_FESTIVALS, A::FestivalList, G::Modal},
    {ID_MENU_FESTIVALS, A::FestivalList, G::Modal},
    {ID_TRAY_REMINDERS, A::ReminderList, G::Modal},
    {ID_MENU_REMINDERS, A::ReminderList, G::Modal},
    {ID_TRAY_CITYTIME, A::CityTime, G::Modal},
    {ID_TRAY_HISTORY, A::History, G::Modal},
    {ID_TRAY_ALMANAC, A::AlmanacToday, G::Modal},
    {ID_TRAY_NEWNOTE, A::NewNote, G::None},
    {ID_TRAY_TIMEDATE, A::TimeDate, G::Modal, kToday},
    {ID_MENU_TIMEDATE, A::TimeDate, G::Modal, kToday},
    {ID_TRAY_SETTINGS, A::SettingsDialog, G::Modal},
    {ID_MENU_SETTINGS, A::SettingsDialog, G::Modal},
    {ID_TRAY_SPEAKTIME, A::SpeakTime, G::None},
    {ID_TRAY_HELP, A::HelpFile, G::None},
    {ID_TRAY_ABOUT, A::About, G::Modal},
    {ID_MENU_ABOUT, A::About, G::Modal},
    {ID_TRAY_FEEDBACK, A::FeedbackMail, G::None},
    {ID_TRAY_HOMEPAGE, A::HomePage, G::None},
    {ID_MENU_SUPPORT, A::HomePageMaximised, G::None},
    {ID_TRAY_SPONSOR, A::HomePageMaximised, G::None},
    {IDC_MAIN_SPONSOR, A::HomePageMaximised, G::None},
    {ID_TRAY_QUIT, A::Quit, G::Refuses},
    {IDC_MAIN_CLOSE, A::CloseButton, G::None},
    {IDC_MAIN_MENU, A::MenuButton, G::None},
};
constexpr CommandEntry kNoteItem = {ID_TRAY_NOTE_NONE, A::NoteItem, G::None};
constexpr int kLastNoteItemId = ID_TRAY_NOTE_NONE + 100;
constexpr int kLastChoosableNote = 99;
}  // namespace

const CommandEntry* FindCommand(int id) {
    for (const CommandEntry& entry : kCommands) {
        if (entry.id == id) return &entry;
    }
    if (id >= ID_TRAY_NOTE_NONE && id <= kLastNoteItemId) return &kNoteItem;
    return nullptr;
}

int NoteItemPosition(int id) {
    const int n = id - ID_TRAY_NOTE_NONE;
    return n >= 1 && n <= kLastChoosableNote ? n : 0;
}

bool DialogFlag::Take() {
    if (!free_) return false;
    free_ = false;
    return true;
}

}  // namespace rilo
