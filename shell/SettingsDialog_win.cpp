#include "shell/SettingsDialog_win.h"

#include "resources/resource.h"
#include "shell/Autostart_win.h"
#include "shell/Taskbar_win.h"
#include "ui/DataExchange_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

struct CheckField {
    int id;
    std::int32_t SettingsRecord::*field;
};
constexpr CheckField kChecks[] = {
    {IDC_SETTINGS_PLAYTIME, &SettingsRecord::s_playtime},
    {IDC_SETTINGS_MINTRAY, &SettingsRecord::s_mintray},
    {IDC_SETTINGS_AUTOSTART, &SettingsRecord::s_autostart},
    {IDC_SETTINGS_GRIDLINE, &SettingsRecord::s_gridline},
    {IDC_SETTINGS_SHOWCLOCK, &SettingsRecord::s_showclock},
    {IDC_SETTINGS_SELECTCOLOR, &SettingsRecord::s_selectdatecolor},
    {IDC_SETTINGS_DATEINTRAY, &SettingsRecord::s_showdatetray},
    {IDC_SETTINGS_DEFAULTCOLOR, &SettingsRecord::s_traydefaultcolor},
};

}  // namespace

CSettingsDialog::CSettingsDialog(std::wstring executablePath, HWND parent)
    : CDialog(IDD_SETTINGS, parent), executablePath_(std::move(executablePath)) {}

BOOL CSettingsDialog::OnInitDialog() {
    timeColour_.AttachButton(Item(IDC_SETTINGS_TIMECOLOR));
    weekColour_.AttachButton(Item(IDC_SETTINGS_WEEKCOLOR));
    dateColour_.AttachButton(Item(IDC_SETTINGS_DATECOLOR));
    HWND taskbar = FindNotificationTaskbar();
    best_ = BestTaskbarWay(taskbar != nullptr, TaskbarHasClassicClock(taskbar));
    SetDlgItemTextW(Hwnd(), IDC_SETTINGS_TRAYWAY, Wide(TaskbarWayLine(inUse_, best_)).c_str());
    // The box keeps its stored meaning (the date at the taskbar where it can be shown); where
    // only the icon can be, it stays as stored and cannot be changed. The date kind is the
    // clock's alone; the colours are the clock's and the docked window's.
    EnableWindow(Item(IDC_SETTINGS_DATEINTRAY), best_ != TaskbarWay::kTrayIcon);
    EnableItems(Hwnd(), {IDC_SETTINGS_TRAYSOLAR, IDC_SETTINGS_TRAYLUNAR, IDC_SETTINGS_TRAYALTERNATE},
                best_ == TaskbarWay::kClock);
    EnableWindow(Item(IDC_SETTINGS_DEFAULTCOLOR), best_ != TaskbarWay::kTrayIcon);
    // Out-of-range stored values show as the nearest choice; they are written back only by "应用".
    Show(ShownSettings(Settings()));
    MakeSyncPage();
    CentreOnDesktop(Hwnd());
    return TRUE;
}

void CSettingsDialog::MakeSyncPage() {
    HWND tabs = Item(IDC_SETTINGS_TABS);
    if (!tabs) return;
    const wchar_t* titles[] = {L"常规", L"同步", L"订阅"};
    for (int i = 0; i < 3; ++i) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(titles[i]);
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    syncPage_.SetParentWindow(Hwnd());
    HWND page = syncPage_.CreateModeless();
    if (!page) return;
    RECT area{};
    GetClientRect(tabs, &area);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(tabs, Hwnd(), reinterpret_cast<POINT*>(&area), 2);
    SetWindowPos(page, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top, SWP_NOACTIVATE);
    subscriptionPage_.SetParentWindow(Hwnd());
    if (HWND subscriptions = subscriptionPage_.CreateModeless()) {
        SetWindowPos(subscriptions, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOACTIVATE);
    }
    ShowTab(0);
}

void CSettingsDialog::ShowTab(int index) {
    HWND tabs = Item(IDC_SETTINGS_TABS);
    SendMessageW(tabs, TCM_SETCURSEL, index, 0);
    for (HWND child = GetWindow(Hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (child == tabs || child == syncPage_.Hwnd() || child == subscriptionPage_.Hwnd() || id == IDC_SETTINGS_APPLY ||
            id == IDC_SETTINGS_CLOSE) {
            continue;
        }
        ShowWindow(child, index == 0 ? SW_SHOWNA : SW_HIDE);
    }
    if (syncPage_.Hwnd()) ShowWindow(syncPage_.Hwnd(), index == 1 ? SW_SHOWNA : SW_HIDE);
    if (subscriptionPage_.Hwnd()) ShowWindow(subscriptionPage_.Hwnd(), index == 2 ? SW_SHOWNA : SW_HIDE);
}

bool CSettingsDialog::OnNotify(const NMHDR* header, LRESULT* result) {
    if (header->idFrom == IDC_SETTINGS_TABS && header->code == TCN_SELCHANGE) {
        ShowTab(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
        *result = 0;
        return true;
    }
    return CDialog::OnNotify(header, result);
}

void CSettingsDialog::Show(const SettingsRecord& s) {
    for (const CheckField& check : kChecks) SetCheck(Hwnd(), check.id, s.*check.field);
    SetRadioIndex(Hwnd(), IDC_SETTINGS_TRAYSOLAR, IDC_SETTINGS_TRAYALTERNATE, s.s_traydatetype);
    timeColour_.SetColour(static_cast<COLORREF>(s.s_traytimecolor));
    weekColour_.SetColour(static_cast<COLORREF>(s.s_trayweekcolor));
    dateColour_.SetColour(static_cast<COLORREF>(s.s_traydatecolor));
    EnableColourButtons();
}

SettingsRecord CSettingsDialog::ReadControls() const {
    SettingsRecord s = Settings();
    for (const CheckField& check : kChecks) s.*check.field = GetCheck(Hwnd(), check.id);
    s.s_traydatetype = GetRadioIndex(Hwnd(), IDC_SETTINGS_TRAYSOLAR, IDC_SETTINGS_TRAYALTERNATE);
    s.s_traytimecolor = static_cast<std::int32_t>(timeColour_.Colour());
    s.s_trayweekcolor = static_cast<std::int32_t>(weekColour_.Colour());
    s.s_traydatecolor = static_cast<std::int32_t>(dateColour_.Colour());
    return s;
}

void CSettingsDialog::EnableColourButtons() {
    // The chosen colours stay as they are while the clock's own colour is used.
    EnableItems(Hwnd(), {IDC_SETTINGS_TIMECOLOR, IDC_SETTINGS_WEEKCOLOR, IDC_SETTINGS_DATECOLOR},
                best_ != TaskbarWay::kTrayIcon && !GetCheck(Hwnd(), IDC_SETTINGS_DEFAULTCOLOR));
}

bool CSettingsDialog::Apply() {
    // The account first: a refused one leaves the settings as they are, as a refused setting does.
    if (syncPage_.Hwnd() && !syncPage_.Apply()) return false;
    const SettingsRecord edited = ReadControls();
    const std::string refusal = ValidateSettings(edited);
    if (!refusal.empty()) {
        ShowError(Hwnd(), refusal);
        return false;
    }
    const SettingsSaveOutcome outcome = ChangeSettings(edited);
    bool ok = true;
    if (!outcome.stored) {
        ShowError(Hwnd(), "系统配置没有保存到数据文件, 这些设置在下次启动时将会丢失", MB_ICONSTOP);
        ok = false;
    }
    if (!outcome.autostartApplied) {
        ShowError(Hwnd(), outcome.autostartError, MB_ICONSTOP);
        // The box and the setting say what Windows will really do at the next logon.
        const int present = AutostartEntryPresent(executablePath_) ? 1 : 0;
        if (present != Settings().s_autostart) {
            SettingsRecord real = Settings();
            real.s_autostart = present;
            ChangeSettings(real);
        }
        SetCheck(Hwnd(), IDC_SETTINGS_AUTOSTART, present);
        ok = false;
    }
    return ok;
}

bool CSettingsDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_SETTINGS_DEFAULTCOLOR:
        if (code == BN_CLICKED) EnableColourButtons();
        return true;
    case IDC_SETTINGS_APPLY:
        if (code == BN_CLICKED) Apply();
        return true;
    case IDC_SETTINGS_CLOSE:
        if (code == BN_CLICKED) EndDialog(IDCANCEL);
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

}  // namespace rilo
