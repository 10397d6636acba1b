#include "sync/SubscriptionPage_win.h"

#include <commctrl.h>

#include <ctime>

#include "base/TextCodec.h"
#include "sync/SubscriptionService_win.h"
#include "ui/DataExchange_win.h"
#include "ui/Dpi_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

// The colours a new subscription takes in turn, clear of the festivals' red and the today cyan.
constexpr COLORREF kNewColours[] = {RGB(0, 128, 192), RGB(230, 120, 0), RGB(140, 60, 180), RGB(0, 150, 90),
                                    RGB(200, 40, 120), RGB(110, 110, 110)};

void SetCell(HWND list, int row, int column, const std::string& gbk) {
    const std::wstring text = Wide(gbk);
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

std::string SubscriptionResultLine(const SubscriptionRecord& record, bool fetching) {
    if (fetching) return "正在更新...";
    if (record.lastFetch <= 0) return record.enabled ? "等待更新" : "还没有更新";
    const std::time_t t = static_cast<std::time_t>(record.lastFetch);
    std::tm local{};
    if (const std::tm* got = std::localtime(&t)) local = *got;
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    std::string line = std::string(when) + " " + record.lastResult;
    if (!record.lastOk && record.events > 0) line += " (仍显示上次的 " + std::to_string(record.events) + " 个事件)";
    return line;
}

BOOL CSubscriptionPage::OnInitDialog() {
    HWND list = Item(IDC_SUBS_LIST);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    const UINT dpi = WindowDpi(Hwnd());
    RECT area{};
    GetClientRect(list, &area);
    const int nameWidth = Scale(96, dpi);
    const wchar_t* titles[] = {L"名称", L"上次更新"};
    const int widths[] = {nameWidth, area.right - nameWidth - GetSystemMetrics(SM_CXVSCROLL)};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(titles[i]);
        column.cx = widths[i];
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    colour_.AttachButton(Item(IDC_SUBS_COLOUR));
    SendDlgItemMessageW(Hwnd(), IDC_SUBS_URL, EM_LIMITTEXT, 2000, 0);
    SendDlgItemMessageW(Hwnd(), IDC_SUBS_NAME, EM_LIMITTEXT, 60, 0);
    CSubscriptionService::Instance().Watch(Hwnd(), kStatusChanged);
    Fill(0);
    return TRUE;
}

void CSubscriptionPage::Fill(std::int32_t select) {
    filling_ = true;
    shown_ = LoadSubscriptions();
    HWND list = Item(IDC_SUBS_LIST);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const std::int32_t fetching = CSubscriptionService::Instance().Fetching();
    int selectRow = shown_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const SubscriptionRecord& r = shown_[i];
        const std::wstring name = Wide(r.name);
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<wchar_t*>(name.c_str());
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        SetCell(list, static_cast<int>(i), 1, SubscriptionResultLine(r, r.id == fetching));
        ListView_SetCheckState(list, static_cast<int>(i), r.enabled ? TRUE : FALSE);
        if (r.id == select) selectRow = static_cast<int>(i);
    }
    if (selectRow >= 0) {
        ListView_SetItemState(list, selectRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, selectRow, FALSE);
    }
    filling_ = false;
    ShowSelected();
}

int CSubscriptionPage::Selected() const {
    const int row = static_cast<int>(SendMessageW(Item(IDC_SUBS_LIST), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return row >= 0 && row < static_cast<int>(shown_.size()) ? row : -1;
}

void CSubscriptionPage::ShowSelected() {
    const int row = Selected();
    if (row < 0) {
        SetDlgItemTextW(Hwnd(), IDC_SUBS_NAME, L"");
        SetDlgItemTextW(Hwnd(), IDC_SUBS_URL, L"");
        SetCheck(Hwnd(), IDC_SUBS_ENABLE, 1);
        colour_.SetColour(kNewColours[shown_.size() % (sizeof kNewColours / sizeof kNewColours[0])]);
    } else {
        const SubscriptionRecord& r = shown_[row];
        SetItemTextGbk(Hwnd(), IDC_SUBS_NAME, r.name);
        SetDlgItemTextW(Hwnd(), IDC_SUBS_URL, WideFromUtf8(r.url).c_str());
        SetCheck(Hwnd(), IDC_SUBS_ENABLE, r.enabled ? 1 : 0);
        colour_.SetColour(static_cast<COLORREF>(r.colour));
    }
    EnableItems(Hwnd(), {IDC_SUBS_CHANGE, IDC_SUBS_REMOVE}, row >= 0);
    EnableItems(Hwnd(), {IDC_SUBS_REFRESH}, !shown_.empty());
    ShowResult();
}

void CSubscriptionPage::ShowResult() {
    const int row = Selected();
    std::string text;
    if (row >= 0) text = SubscriptionResultLine(shown_[row], shown_[row].id == CSubscriptionService::Instance().Fetching());
    SetItemTextGbk(Hwnd(), IDC_SUBS_RESULT, text);
}

bool CSubscriptionPage::ReadEdits(SubscriptionRecord* record) {
    if (!ItemTextFitsGbk(Hwnd(), IDC_SUBS_NAME)) {
        ShowError(Hwnd(), "名称里有无法保存的字符");
        return false;
    }
    record->name = TrimSpaces(GetItemTextGbk(Hwnd(), IDC_SUBS_NAME));
    const int n = GetWindowTextLengthW(Item(IDC_SUBS_URL));
    std::wstring url(n + 1, L'\0');
    GetDlgItemTextW(Hwnd(), IDC_SUBS_URL, &url[0], n + 1);
    url.resize(n > 0 ? n : 0);
    record->url = TrimSpaces(Utf8(url));
    record->colour = static_cast<std::uint32_t>(colour_.Colour());
    record->enabled = GetCheck(Hwnd(), IDC_SUBS_ENABLE) != 0;
    if (record->name.empty()) {
        // A feed without a name is called after its server.
        std::string fetchUrl;
        if (SubscriptionFetchUrl(record->url, &fetchUrl).empty()) {
            const std::size_t host = fetchUrl.find("://") + 3;
            record->name = fetchUrl.substr(host, fetchUrl.find('/', host) - host);
        }
    }
    return true;
}

bool CSubscriptionPage::Store(SubscriptionRecord* record) {
    if (!ReadEdits(record)) return false;
    std::string error;
    if (!SaveSubscription(record, &error)) {
        ShowError(Hwnd(), error);
        return false;
    }
    CSubscriptionService::Instance().Changed();
    Fill(record->id);
    return true;
}

void CSubscriptionPage::Add() {
    SubscriptionRecord r;
    if (Store(&r) && r.enabled) CSubscriptionService::Instance().FetchNow(r.id);
}

void CSubscriptionPage::Change() {
    const int row = Selected();
    if (row < 0) return;
    SubscriptionRecord r = shown_[row];
    const std::string oldUrl = r.url;
    const bool wasEnabled = r.enabled;
    if (!Store(&r)) return;
    // Another address, or a feed turned on that was never fetched: fetched now.
    if (r.enabled && (r.url != oldUrl || (!wasEnabled && r.lastFetch <= 0))) {
        CSubscriptionService::Instance().FetchNow(r.id);
    }
}

void CSubscriptionPage::Remove() {
    const int row = Selected();
    if (row < 0) return;
    const SubscriptionRecord r = shown_[row];
    if (!AskYesNo(Hwnd(), "确定删除订阅「" + r.name + "」吗? 它的事件将不再显示。")) return;
    if (!RemoveSubscription(r.id)) {
        ShowError(Hwnd(), "订阅没有从数据文件中删除", MB_ICONSTOP);
        return;
    }
    CSubscriptionService::Instance().Changed();
    Fill(0);
}

void CSubscriptionPage::Refresh() {
    CSubscriptionService& service = CSubscriptionService::Instance();
    const int row = Selected();
    if (row >= 0) {
        service.FetchNow(shown_[row].id);
        return;
    }
    for (const SubscriptionRecord& r : shown_) {
        if (r.enabled) service.FetchNow(r.id);
    }
}

void CSubscriptionPage::Toggle(int row) {
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    SubscriptionRecord r = shown_[row];
    const bool on = ListView_GetCheckState(Item(IDC_SUBS_LIST), row) != 0;
    if (on == r.enabled) return;
    r.enabled = on;
    std::string error;
    if (!SaveSubscription(&r, &error)) {
        ShowError(Hwnd(), error);
        Fill(r.id);
        return;
    }
    shown_[row] = r;
    if (row == Selected()) SetCheck(Hwnd(), IDC_SUBS_ENABLE, on ? 1 : 0);
    CSubscriptionService& service = CSubscriptionService::Instance();
    service.Changed();
    if (on && r.lastFetch <= 0) service.FetchNow(r.id);
}

bool CSubscriptionPage::OnCommand(int id, int code, HWND control) {
    if (code != BN_CLICKED) return CDialog::OnCommand(id, code, control);
    switch (id) {
        case IDC_SUBS_ADD: Add(); return true;
        case IDC_SUBS_CHANGE: Change(); return true;
        case IDC_SUBS_REMOVE: Remove(); return true;
        case IDC_SUBS_REFRESH: Refresh(); return true;
        default: break;
    }
    return CDialog::OnCommand(id, code, control);
}

bool CSubscriptionPage::OnNotify(const NMHDR* header, LRESULT* result) {
    if (header->idFrom == IDC_SUBS_LIST && header->code == LVN_ITEMCHANGED && !filling_) {
        const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(header);
        if ((change->uChanged & LVIF_STATE) != 0) {
            // The state image is the on/off box: 1 off, 2 on.
            if (((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0 && (change->uOldState & LVIS_STATEIMAGEMASK) != 0) {
                Toggle(change->iItem);
            }
            if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) != 0) ShowSelected();
        }
        *result = 0;
        return true;
    }
    return CDialog::OnNotify(header, result);
}

INT_PTR CSubscriptionPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kStatusChanged) {
        // The rows' results; the edits keep what is being typed.
        const std::vector<SubscriptionRecord> now = LoadSubscriptions();
        const std::int32_t fetching = CSubscriptionService::Instance().Fetching();
        HWND list = Item(IDC_SUBS_LIST);
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            for (const SubscriptionRecord& r : now) {
                if (r.id != shown_[i].id) continue;
                shown_[i] = r;
                SetCell(list, static_cast<int>(i), 1, SubscriptionResultLine(r, r.id == fetching));
            }
        }
        ShowResult();
        return TRUE;
    }
    if (message == WM_DESTROY) CSubscriptionService::Instance().Unwatch(Hwnd());
    return CDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace rilo
