#include "timeservices/TimeDateDialog_win.h"

#include <time.h>

#include <cstdio>

#include "resources/resource.h"
#include "store/Settings.h"
#include "timeservices/TimeSync_win.h"
#include "ui/DataExchange_win.h"
#include "ui/ListHelpers_win.h"
#include "ui/Prompts_win.h"
#include "ui/SystemActions_win.h"
#include "ui/SystemTime_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

constexpr const wchar_t* kZonesKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones";
constexpr UINT kSyncDone = WM_APP + 1;         // wParam: 1 when the clock was set
constexpr UINT kOfferLargeOffset = WM_APP + 2;  // once the dialog shows
constexpr UINT_PTR kButtonResetTimer = 1006;  // the result stays on the button this long
constexpr UINT kButtonResetMs = 3000;

// A string value of the key, false when it is missing or no text.
bool ReadText(HKEY key, const wchar_t* name, std::wstring* text) {
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return false;
    }
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value[0]), &bytes) != ERROR_SUCCESS) {
        return false;
    }
    *text = value.c_str();
    return true;
}

bool ReadZone(HKEY zones, const std::wstring& name, TimeZoneEntry* entry) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(zones, name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    std::wstring display, standard, daylight;
    std::uint8_t tzi[kTziBytes + 1] = {};
    DWORD type = 0, bytes = sizeof(tzi);
    const bool ok = ReadText(key, L"Display", &display) &&
                    RegQueryValueExW(key, L"TZI", nullptr, &type, tzi, &bytes) == ERROR_SUCCESS &&
                    type == REG_BINARY && ReadTzi(tzi, bytes, entry);
    if (ok) {
        ReadText(key, L"Std", &standard);
        ReadText(key, L"Dlt", &daylight);
        SetZoneTexts(entry, Gbk(display), Gbk(standard), Gbk(daylight));
        entry->keyName = Gbk(name);
    }
    RegCloseKey(key);
    return ok;
}

void CopyName(wchar_t* field, std::size_t size, const std::string& gbk) {
    lstrcpynW(field, Wide(gbk).c_str(), static_cast<int>(size));
}

// The system's present zone: its bias, standard name and, where the system tells it, its key.
void CurrentZone(std::int32_t* bias, std::string* standardName, std::string* keyName) {
    using DynamicCall = DWORD(WINAPI*)(DYNAMIC_TIME_ZONE_INFORMATION*);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto dynamic = kernel ? reinterpret_cast<DynamicCall>(
                                reinterpret_cast<void*>(GetProcAddress(kernel, "GetDynamicTimeZoneInformation")))
                          : nullptr;
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (dynamic && dynamic(&zone) != TIME_ZONE_ID_INVALID) {
        *keyName = Gbk(zone.TimeZoneKeyName);
    } else {
        TIME_ZONE_INFORMATION plain{};
        GetTimeZoneInformation(&plain);
        zone.Bias = plain.Bias;
        lstrcpynW(zone.StandardName, plain.StandardName, ARRAYSIZE(zone.StandardName));
        keyName->clear();
    }
    *bias = zone.Bias;
    *standardName = Gbk(zone.StandardName);
}

// "yyyy-mm-dd hh:mm:ss" in local time of a UTC instant in milliseconds since 1601.
std::string LocalText(std::int64_t utcMs) {
    SYSTEMTIME utc{}, local{};
    if (!SystemTimeOfMs(utcMs, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return "?";
    char text[32];
    snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth, local.wDay, local.wHour,
             local.wMinute, local.wSecond);
    return text;
}

SYSTEMTIME ToSystem(const ZoneDate& d) {
    return MakeSystemTime(d.year, d.month, d.day, d.hour, d.minute, d.second, d.milliseconds, d.dayOfWeek);
}

}  // namespace

std::vector<TimeZoneEntry> LoadTimeZones() {
    std::vector<TimeZoneEntry> zones;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kZonesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return zones;
    DWORD count = 0, longest = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) == ERROR_SUCCESS) {
        zones.reserve(count);
        std::wstring name(longest + 1, L'\0');
        for (DWORD i = 0; i < count; ++i) {
            DWORD length = static_cast<DWORD>(name.size());
            if (RegEnumKeyExW(key, i, &name[0], &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                continue;
            }
            TimeZoneEntry entry;
            if (ReadZone(key, name.substr(0, length), &entry)) zones.push_back(entry);
        }
    }
    RegCloseKey(key);
    SortTimeZones(&zones);
    return zones;
}

CTimeDateDialog::CTimeDateDialog(HWND parent) : CDialog(IDD_TIMEDATE, parent) {}

CTimeDateDialog::~CTimeDateDialog() {
    // Bounded by the clients' time limits; the thread is never killed.
    if (worker_.joinable()) worker_.join();
}

BOOL CTimeDateDialog::OnInitDialog() {
    date_.Attach(Item(IDC_TIMEDATE_DATE));
    time_.Attach(Item(IDC_TIMEDATE_TIME));
    date_.SetFormat(L"yyyy-MM-dd");
    time_.SetFormat(L"HH:mm:ss");
    zones_ = LoadTimeZones();
    HWND servers = Item(IDC_TIMEDATE_SERVER);
    FillList(servers, TimeServers());
    SelectListItem(servers, 0);

    std::int32_t bias = 0;
    std::string standardName, keyName;
    CurrentZone(&bias, &standardName, &keyName);
    std::vector<std::string> names;
    names.reserve(zones_.size());
    for (const TimeZoneEntry& zone : zones_) names.push_back(zone.displayName);
    HWND list = Item(IDC_TIMEDATE_ZONE);
    FillList(list, names);
    // No match: nothing is chosen, and "应用" leaves the zone alone.
    appliedZone_ = FindCurrentZone(zones_, bias, standardName, keyName);
    SelectListItem(list, appliedZone_);

    holding_ = edited_ = false;
    FollowClock();
    SetTimer(Hwnd(), kTimeDateClockTimer, 1000, nullptr);
    CentreOnDesktop(Hwnd());
    SetCheck(Hwnd(), IDC_TIMEDATE_AUTOSYNC, Settings().s_synctime);
    SetCheck(Hwnd(), IDC_TIMEDATE_12HOUR, Settings().s_play12);
    // The background run left a large offset alone: shown here, set only when asked.
    SyncReport large;
    if (LastLargeClockOffset(&large)) PostMessageW(Hwnd(), kOfferLargeOffset, 0, 0);
    return TRUE;
}

void CTimeDateDialog::FollowClock() {
    if (holding_) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    now.wMilliseconds = 0;
    settingFields_ = true;
    date_.SetValue(now);
    time_.SetValue(now);
    settingFields_ = false;
}

bool CTimeDateDialog::OnNotify(const NMHDR* header, LRESULT* result) {
    const bool field = header->idFrom == IDC_TIMEDATE_DATE || header->idFrom == IDC_TIMEDATE_TIME;
    if (field && header->code == DTN_DATETIMECHANGE && !settingFields_) {
        holding_ = edited_ = true;
    } else if (header->idFrom == IDC_TIMEDATE_TIME && header->code == NM_SETFOCUS) {
        holding_ = true;  // the field stays still under the user's hand; only an edit sets the clock
    }
    return CDialog::OnNotify(header, result);
}

bool CTimeDateDialog::SetClockFromFields() {
    const PickerDate d = date_.Date();
    const PickerTime t = time_.Time();
    const SYSTEMTIME local = MakeSystemTime(d.year, d.month, d.day, t.hour, t.minute, t.second);
    SYSTEMTIME utc{};
    DWORD error = ERROR_SUCCESS;
    bool ok = TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) != FALSE;
    if (!ok) error = GetLastError();
    if (ok) ok = SetClockAsAllowed(Hwnd(), utc, &error);
    if (!ok) ShowError(Hwnd(), "设置系统时间失败: " + RefusalReason(error), MB_ICONSTOP);
    return ok;
}

bool CTimeDateDialog::SetChosenZone(int index) {
    const TimeZoneEntry& entry = zones_[static_cast<std::size_t>(index)];
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    zone.Bias = entry.bias;
    zone.StandardBias = entry.standardBias;
    zone.DaylightBias = entry.daylightBias;
    zone.StandardDate = ToSystem(entry.standardDate);
    zone.DaylightDate = ToSystem(entry.daylightDate);
    CopyName(zone.StandardName, ARRAYSIZE(zone.StandardName), entry.standardName);
    CopyName(zone.DaylightName, ARRAYSIZE(zone.DaylightName), entry.daylightName);
    CopyName(zone.TimeZoneKeyName, ARRAYSIZE(zone.TimeZoneKeyName), entry.keyName);
    DWORD error = ERROR_SUCCESS;
    if (!CurrentSystemActions().SetDynamicTimeZone(zone, &error)) {
        ShowError(Hwnd(), "设置时区失败: " + RefusalReason(error), MB_ICONSTOP);
        return false;
    }
    appliedZone_ = index;
    _tzset();  // the C runtime's local time follows the new zone
    return true;
}

bool CTimeDateDialog::ApplyTimeDateSettings() {
    // The hour form reaches the taskbar clock with the settings' effects.
    SettingsRecord next = Settings();
    next.s_synctime = GetCheck(Hwnd(), IDC_TIMEDATE_AUTOSYNC);
    next.s_play12 = GetCheck(Hwnd(), IDC_TIMEDATE_12HOUR);
    bool ok = true;
    if (edited_) ok = SetClockFromFields() && ok;
    holding_ = edited_ = false;
    const int chosen = SelectedListItem(Item(IDC_TIMEDATE_ZONE));
    if (chosen >= 0 && chosen != appliedZone_ && static_cast<std::size_t>(chosen) < zones_.size()) {
        ok = SetChosenZone(chosen) && ok;
    }
    FollowClock();
    const SettingsSaveOutcome outcome = ChangeSettings(next);
    if (!outcome.stored) {
        ShowError(Hwnd(), "设置没有保存到数据文件, 这些设置在下次启动时将会丢失", MB_ICONSTOP);
        ok = false;
    }
    return ok;
}

void CTimeDateDialog::StartSync() {
    if (syncing_) return;
    const std::string server = SelectedListText(Item(IDC_TIMEDATE_SERVER));
    if (server.empty()) return;
    syncing_ = true;
    EnableWindow(Item(IDC_TIMEDATE_SYNCNOW), FALSE);
    SetItemTextGbk(Hwnd(), IDC_TIMEDATE_SYNCNOW, "开始同步...等待");
    HWND dialog = Hwnd();
    try {
        worker_ = std::thread([this, dialog, server] {
            SystemClockSetter setter(dialog);
            const int synced = SyncTimeFromServer(server, setter, TimeClientOptions(), &report_);
            PostMessageW(dialog, kSyncDone, static_cast<WPARAM>(synced), 0);
        });
    } catch (...) {
        report_ = SyncReport{};
        PostMessageW(dialog, kSyncDone, 0, 0);
    }
}

void CTimeDateDialog::SyncEnded(bool synced) {
    if (worker_.joinable()) worker_.join();
    SetItemTextGbk(Hwnd(), IDC_TIMEDATE_SYNCNOW, synced ? "系统同步时间成功" : "同步时间失败");
    holding_ = edited_ = false;
    FollowClock();
    SetTimer(Hwnd(), kButtonResetTimer, kButtonResetMs, nullptr);
    if (!synced && report_.outcome == SyncOutcome::ClockRefused) {
        ShowError(Hwnd(), "已从时间服务器取得时间, 但系统没有设置时钟: " + RefusalReason(report_.clockError),
                  MB_ICONSTOP);
    }
}

void CTimeDateDialog::OfferLargeOffset() {
    SyncReport large;
    if (!LastLargeClockOffset(&large)) return;
    const std::int64_t now = SystemClockMs();
    const std::string question = "时间服务器 " + large.host + " 的时间是 " + LocalText(now + large.offsetMs) +
                                 ",\r\n本机时间是 " + LocalText(now) + ", 相差 " +
                                 std::to_string(((large.offsetMs < 0 ? -large.offsetMs : large.offsetMs) + 500) / 1000) +
                                 " 秒.\r\n要将电脑时钟设为时间服务器的时间吗?";
    if (!AskYesNo(Hwnd(), question)) return;
    SYSTEMTIME utc{};
    DWORD error = ERROR_INVALID_PARAMETER;
    bool ok = SystemTimeOfMs(SystemClockMs() + large.offsetMs, &utc);
    if (ok) ok = SetClockAsAllowed(Hwnd(), utc, &error);
    if (!ok) ShowError(Hwnd(), "设置系统时间失败: " + RefusalReason(error), MB_ICONSTOP);
    FollowClock();
}

void CTimeDateDialog::OnClose() {
    if (syncing_) {
        CurrentPrompts().Message(Hwnd(), Wide("正在同步, 不能关闭窗口"), Wide("操作提示"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    EndDialog(IDCANCEL);
}

bool CTimeDateDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_TIMEDATE_SYNCNOW:
        if (code == BN_CLICKED) StartSync();
        return true;
    case IDC_TIMEDATE_APPLY:
        if (code == BN_CLICKED) ApplyTimeDateSettings();
        return true;
    case IDC_TIMEDATE_CLOSE:
        if (code == BN_CLICKED) OnClose();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

INT_PTR CTimeDateDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kTimeDateClockTimer) {
            FollowClock();
        } else if (wParam == kButtonResetTimer) {
            KillTimer(Hwnd(), kButtonResetTimer);
            SetItemTextGbk(Hwnd(), IDC_TIMEDATE_SYNCNOW, "立即同步时间");
            EnableWindow(Item(IDC_TIMEDATE_SYNCNOW), TRUE);
            syncing_ = false;
        }
        return TRUE;
    case kSyncDone:
        SyncEnded(wParam != 0);
        return TRUE;
    case kOfferLargeOffset:
        OfferLargeOffset();
        return TRUE;
    case WM_DESTROY:
        KillTimer(Hwnd(), kTimeDateClockTimer);
        KillTimer(Hwnd(), kButtonResetTimer);
        break;
    default:
        break;
    }
    return CDialog::HandleMessage(message, wParam, lParam);
}

INT_PTR ShowTimeDateDialog(HWND owner) {
    CTimeDateDialog dialog(owner);
    return dialog.DoModal();
}

}  // namespace rilo
