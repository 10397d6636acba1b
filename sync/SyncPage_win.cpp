#include "sync/SyncPage_win.h"

#include <ctime>
#include <utility>

#include "base/TextCodec.h"
#include "sync/Sync.h"
#include "sync/SyncService_win.h"
#include "ui/DataExchange_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

std::wstring ItemText(HWND dialog, int id) {
    const int n = GetWindowTextLengthW(GetDlgItem(dialog, id));
    std::wstring text(n + 1, L'\0');
    GetDlgItemTextW(dialog, id, &text[0], n + 1);
    text.resize(n > 0 ? n : 0);
    // Spaces around an address or a name are never meant.
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return std::wstring();
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}



std::string LocalTimeText(TimeValue when) {
    const std::time_t t = static_cast<std::time_t>(when);
    std::tm local{};
    if (const std::tm* got = std::localtime(&t)) local = *got;
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

ReminderOpener& CopyOpener() {
    static ReminderOpener opener;
    return opener;
}

}  // namespace

void SetConflictCopyOpener(ReminderOpener opener) { CopyOpener() = std::move(opener); }

BOOL CSyncPage::OnInitDialog() {
    CSyncService& service = CSyncService::Instance();
    const StoredAccount account = service.Account();
    SetDlgItemTextW(Hwnd(), IDC_SYNC_URL, account.url.c_str());
    SetDlgItemTextW(Hwnd(), IDC_SYNC_USER, account.user.c_str());
    // The stored password never comes back into a window; an empty box keeps it.
    SetItemTextGbk(Hwnd(), IDC_SYNC_PASSWORDNOTE,
                   account.password.empty() ? "" : "密码已加密保存; 留空则不修改");
    const std::wstring calendar = account.calendar.empty() ? WideFromUtf8(kSyncCalendarName) : account.calendar;
    SendDlgItemMessageW(Hwnd(), IDC_SYNC_CALENDAR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(calendar.c_str()));
    SetDlgItemTextW(Hwnd(), IDC_SYNC_CALENDAR, calendar.c_str());
    SetCheck(Hwnd(), IDC_SYNC_ENABLE, account.enabled);
    SetCheck(Hwnd(), IDC_SYNC_FESTIVALS, account.festivals);
    shown_ = ReadControls();
    service.Watch(Hwnd(), kStatusChanged);
    ShowStatus();
    return TRUE;
}

StoredAccount CSyncPage::ReadControls() const {
    StoredAccount account = CSyncService::Instance().Account();
    account.url = ItemText(Hwnd(), IDC_SYNC_URL);
    account.user = ItemText(Hwnd(), IDC_SYNC_USER);
    account.calendar = ItemText(Hwnd(), IDC_SYNC_CALENDAR);
    const std::wstring password = ItemText(Hwnd(), IDC_SYNC_PASSWORD);
    if (!password.empty()) account.password = password;
    account.enabled = GetCheck(Hwnd(), IDC_SYNC_ENABLE) != 0;
    account.festivals = GetCheck(Hwnd(), IDC_SYNC_FESTIVALS) != 0;
    return account;
}

bool CSyncPage::Apply() {
    const StoredAccount account = ReadControls();
    // An account left as it was shown is not written again.
    if (account.enabled == shown_.enabled && account.festivals == shown_.festivals && account.url == shown_.url && account.user == shown_.user &&
        account.calendar == shown_.calendar && account.password == shown_.password) {
        return true;
    }
    const std::string refusal = ValidateSyncAccount(Utf8(account.url), Utf8(account.user), account.enabled);
    if (!refusal.empty()) {
        ShowError(Hwnd(), refusal);
        return false;
    }
    std::wstring error;
    if (!CSyncService::Instance().SaveAccount(account, &error)) {
        ShowError(Hwnd(), Gbk(error), MB_ICONSTOP);
        return false;
    }
    shown_ = account;
    SetDlgItemTextW(Hwnd(), IDC_SYNC_PASSWORD, L"");
    SetItemTextGbk(Hwnd(), IDC_SYNC_PASSWORDNOTE, account.password.empty() ? "" : "密码已加密保存; 留空则不修改");
    return true;
}

void CSyncPage::ShowStatus() {
    const SyncStatus& status = CSyncService::Instance().Status();
    std::string text;
    if (status.running) {
        text = "正在同步...";
    } else if (status.lastTime > 0 || !status.lastLine.empty()) {
        // The time on a line of its own, so that the counts (and the festivals' below) each keep one.
        text = (status.lastTime > 0 ? LocalTimeText(status.lastTime) + "\r\n" : std::string()) + status.lastLine;
        if (!status.lastError.empty()) text += "\r\n(" + Utf8ToGbk(status.lastError) + ")";
    } else {
        text = "还没有同步过";
    }
    SetItemTextGbk(Hwnd(), IDC_SYNC_RESULT, text);
    EnableItems(Hwnd(), {IDC_SYNC_NOW}, !status.running);
    EnableItems(Hwnd(), {IDC_SYNC_LIST}, !status.listing);
    if (!status.listing && !status.calendars.empty()) {
        const std::wstring typed = ItemText(Hwnd(), IDC_SYNC_CALENDAR);
        HWND box = Item(IDC_SYNC_CALENDAR);
        SendMessageW(box, CB_RESETCONTENT, 0, 0);
        for (const DavCalendar& c : status.calendars) {
            const std::wstring name = WideFromUtf8(c.displayName.empty() ? c.url : c.displayName);
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
        SetWindowTextW(box, typed.c_str());
    }
    ShowConflicts();
}

void CSyncPage::ShowConflicts() {
    HWND list = Item(IDC_SYNC_CONFLICTS);
    // The choice stays on the same copy where it is still there.
    const LRESULT chosen = SendMessageW(list, LB_GETCURSEL, 0, 0);
    const LPARAM chosenId = chosen == LB_ERR ? -1 : SendMessageW(list, LB_GETITEMDATA, chosen, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& copy : ConflictCopies()) {
        const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(copy.second).c_str()));
        if (at < 0) continue;
        SendMessageW(list, LB_SETITEMDATA, at, copy.first);
        if (copy.first == chosenId) SendMessageW(list, LB_SETCURSEL, at, 0);
    }
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (count > 0 && SendMessageW(list, LB_GETCURSEL, 0, 0) == LB_ERR) SendMessageW(list, LB_SETCURSEL, 0, 0);
    EnableItems(Hwnd(), {IDC_SYNC_OPENCOPY}, count > 0);
}

void CSyncPage::OpenConflictCopy() {
    HWND list = Item(IDC_SYNC_CONFLICTS);
    const LRESULT chosen = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (chosen == LB_ERR) return;
    const std::int32_t id = static_cast<std::int32_t>(SendMessageW(list, LB_GETITEMDATA, chosen, 0));
    if (CopyOpener()) CopyOpener()(GetAncestor(Hwnd(), GA_ROOT), id);
    // Renamed, deleted or synced away meanwhile: the list shows what is there now.
    ShowConflicts();
}

bool CSyncPage::OnCommand(int id, int code, HWND control) {
    if ((id == IDC_SYNC_OPENCOPY && code == BN_CLICKED) || (id == IDC_SYNC_CONFLICTS && code == LBN_DBLCLK)) {
        OpenConflictCopy();
        return true;
    }
    if (code != BN_CLICKED || (id != IDC_SYNC_NOW && id != IDC_SYNC_LIST)) return CDialog::OnCommand(id, code, control);
    std::string why;
    CSyncService& service = CSyncService::Instance();
    if (id == IDC_SYNC_LIST) {
        if (!service.ListCalendars(ReadControls(), &why)) ShowError(Hwnd(), why);
        return true;
    }
    // What the page shows is what is synced: it is stored first.
    if (Apply() && !service.SyncNow(&why)) ShowError(Hwnd(), why);
    return true;
}

INT_PTR CSyncPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kStatusChanged) {
        ShowStatus();
        const SyncStatus& status = CSyncService::Instance().Status();
        if (!status.listLine.empty() && !status.listing) SetItemTextGbk(Hwnd(), IDC_SYNC_RESULT, status.listLine);
        return TRUE;
    }
    if (message == WM_DESTROY) CSyncService::Instance().Unwatch(Hwnd());
    return CDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace rilo
