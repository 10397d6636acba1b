#include "lookup/HistoryDialog_win.h"

#include <ctime>
#include <vector>

#include "base/Clock.h"
#include "resources/resource.h"
#include "ui/DataExchange_win.h"
#include "ui/Fonts_win.h"
#include "ui/ListHelpers_win.h"
#include "ui/Prompts_win.h"
#include "ui/RichEdit_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

const COLORREF kCountColour = RGB(255, 0, 0);
const COLORREF kTitleColour = RGB(0, 0, 255);

}  // namespace

CHistoryDialog::CHistoryDialog(std::wstring programDirectory, HWND parent)
    : CDialog(IDD_HISTORY, parent), path_(std::move(programDirectory) + Wide(kHistoryFileName)) {
    LoadRichEditClasses();
}

BOOL CHistoryDialog::OnInitDialog() {
    std::tm today{};
    if (ToLocalTime(Now(), &today)) {
        month_ = today.tm_mon + 1;
        day_ = today.tm_mday;
    }
    std::vector<std::string> months;
    for (int m = 1; m <= 12; ++m) months.push_back(std::to_string(m));
    FillList(Item(IDC_HISTORY_MONTH), months);
    SelectListItem(Item(IDC_HISTORY_MONTH), month_ - 1);
    FillDays();
    // Read-only, and only the program's own file: never one in the current directory.
    if (!history_.Open(Utf8Path(path_))) {
        ShowError(Hwnd(), kHistoryMissingMessage, MB_ICONSTOP);
    } else {
        total_ = history_.CountAll();
    }
    FillEvents();

    titleFont_ = PointFont(12, L"宋体");
    SendMessageW(Item(IDC_HISTORY_TITLE), WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.get()), TRUE);
    CentreOnDesktop(Hwnd());
    Layout();
    return TRUE;
}

void CHistoryDialog::FillDays() {
    HWND days = Item(IDC_HISTORY_DAY);
    std::vector<std::string> texts;
    for (int d = 1; d <= HistoryDaysInMonth(month_); ++d) texts.push_back(std::to_string(d));
    FillList(days, texts);
    // A day the month lacks (the 31st, then April) stays unchosen until the user picks one.
    SelectListItem(days, day_ <= HistoryDaysInMonth(month_) ? day_ - 1 : -1);
}

void CHistoryDialog::FillEvents() {
    HWND list = Item(IDC_HISTORY_LIST);
    ClearList(list);
    StreamInText(Item(IDC_HISTORY_CONTENT), L"");
    SetItemTextGbk(Hwnd(), IDC_HISTORY_TITLE, "");
    std::vector<HistoryEvent> events;
    if (history_.IsOpen()) history_.EventsOfDay(month_, day_, &events);
    for (const HistoryEvent& e : events) AddListItem(list, HistoryEventText(e), e.id);
    ofDay_ = static_cast<int>(events.size());
    SetItemTextGbk(Hwnd(), IDC_HISTORY_COUNT, HistoryCountText(total_, ofDay_));
}

void CHistoryDialog::ShowEvent() {
    HWND list = Item(IDC_HISTORY_LIST);
    const int index = SelectedListItem(list);
    if (index < 0) return;
    SetItemTextGbk(Hwnd(), IDC_HISTORY_TITLE, ListItemText(list, index));
    std::string content;
    history_.EventContent(static_cast<std::int32_t>(ListItemData(list, index)), &content);
    // As plain text: a content that begins with "{\rtf" is no mark-up.
    StreamInText(Item(IDC_HISTORY_CONTENT), Wide(content));
}

void CHistoryDialog::Layout() {
    RECT client{};
    GetClientRect(Hwnd(), &client);
    const int w = client.right, h = client.bottom;
    MoveWindow(Item(IDC_HISTORY_LIST), 4, 32, 250, h - 36, TRUE);
    MoveWindow(Item(IDC_HISTORY_CONTENT), 260, 32, w - 264, h - 36, TRUE);
    MoveWindow(Item(IDC_HISTORY_TITLE), 260, 5, w - 264, 25, TRUE);
}

bool CHistoryDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_HISTORY_MONTH:
        if (code != CBN_SELCHANGE) return true;
        month_ = SelectedListItem(Item(IDC_HISTORY_MONTH)) + 1;
        FillDays();
        FillEvents();
        return true;
    case IDC_HISTORY_DAY:
        if (code != CBN_SELCHANGE) return true;
        day_ = SelectedListItem(Item(IDC_HISTORY_DAY)) + 1;
        FillEvents();
        return true;
    case IDC_HISTORY_LIST:
        if (code == LBN_SELCHANGE) ShowEvent();
        return true;
    default: return CDialog::OnCommand(id, code, control);
    }
}

INT_PTR CHistoryDialog::OnCtlColor(HDC dc, HWND control, UINT message) {
    if (message != WM_CTLCOLORSTATIC) return 0;
    const int id = GetDlgCtrlID(control);
    if (id == IDC_HISTORY_COUNT) return brushes_.Answer(dc, kCountColour, GetSysColor(COLOR_BTNFACE));
    if (id == IDC_HISTORY_TITLE) return brushes_.Answer(dc, kTitleColour, GetSysColor(COLOR_BTNFACE));
    return 0;
}

INT_PTR CHistoryDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        Layout();
        return TRUE;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = kHistoryMinWidth;
        info->ptMinTrackSize.y = kHistoryMinHeight;
        return TRUE;
    }
    case WM_DESTROY: history_.Close(); break;
    }
    return CDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace rilo
