#include "monthview/AlmanacDialog_win.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/Clock.h"
#include "calendar/AlmanacNames.h"
#include "calendar/LunarCalendar.h"
#include "monthview/MonthModel.h"
#include "resources/resource.h"
#include "ui/ControlHelpers_win.h"
#include "ui/DataExchange_win.h"
#include "ui/Fonts_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

const char* const kRowNames[kAlmanacRows] = {"干支", "建除", "值神", "星宿", "冲煞", "彭祖", "方位",
                                              "胎神", "九星", "伏九", "物候", "宜",   "忌",   "交节"};
constexpr int kYiRow = 11;
constexpr int kJiRow = 12;

const COLORREF kYiColour = RGB(0, 128, 0);   // the mark-up's "green", as in the tooltip
const COLORREF kDateColour = RGB(0, 0, 255);  // the tooltip's 阳历 line
const COLORREF kTextColour = kGridBlack;

struct PanelButton {
    int id;
    int icon;
    const char* text;
};
const PanelButton kButtons[] = {
    {IDC_ALMANAC_PREV, IDI_NAV_PREVMONTH, "前一天"},
    {IDC_ALMANAC_TODAY, IDI_NAV_TODAY, "今天"},
    {IDC_ALMANAC_NEXT, IDI_NAV_NEXTMONTH, "后一天"},
};

bool InRange(int id, int first) { return id >= first && id < first + kAlmanacRows; }

void Place(HWND dialog, int id, int x, int y, int width, int height) {
    MoveWindow(GetDlgItem(dialog, id), x, y, width, height, FALSE);
}

// Over the owner when it shows, otherwise in the middle of the desktop.
void CentreOnOwner(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner == nullptr || !IsWindowVisible(owner) || IsIconic(owner)) {
        CentreOnDesktop(window);
        return;
    }
    RECT o{}, w{}, work{};
    GetWindowRect(owner, &o);
    GetWindowRect(window, &w);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = w.right - w.left, height = w.bottom - w.top;
    int x = o.left + ((o.right - o.left) - width) / 2;
    int y = o.top + ((o.bottom - o.top) - height) / 2;
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CAlmanacDialog::CAlmanacDialog(int year, int month, int day, HWND parent)
    : CDialog(IDD_ALMANAC, parent), year_(year), month_(month), day_(day) {
    StepAlmanacDay(0, &year_, &month_, &day_);
    rowFont_ = PointFont(9, Wide("宋体").c_str());
    titleFont_ = PointFont(12, Wide("宋体").c_str());
    numberFont_ = PointFont(15, L"Arial Black", DEFAULT_CHARSET);
}

BOOL CAlmanacDialog::OnInitDialog() {
    CreateControls();
    ShowDay(year_, month_, day_);
    CentreOnOwner(Hwnd());
    return TRUE;
}

void CAlmanacDialog::CreateControls() {
    const RECT none{0, 0, 1, 1};
    auto keep = [](HWND) { return true; };
    auto staticText = [&](int id, DWORD style, HFONT font) {
        HWND control = CreateChildControl(L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, 0, Hwnd(), id,
                                          none, keep);
        if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    };
    staticText(IDC_ALMANAC_NUMBER, SS_CENTER | SS_CENTERIMAGE, numberFont_.get());
    staticText(IDC_ALMANAC_DATE, SS_LEFT, titleFont_.get());
    staticText(IDC_ALMANAC_LUNAR, SS_LEFT, rowFont_.get());
    for (int i = 0; i < kAlmanacRows; ++i) {
        staticText(IDC_ALMANAC_NAME_FIRST + i, SS_CENTER, rowFont_.get());
        SetItemTextGbk(Hwnd(), IDC_ALMANAC_NAME_FIRST + i, kRowNames[i]);
        staticText(IDC_ALMANAC_TEXT_FIRST + i, SS_LEFT, rowFont_.get());
    }
    CIconButton* buttons[] = {&previous_, &today_, &next_};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->Create(Hwnd(), kButtons[i].id, none, kButtons[i].icon, Wide(kButtons[i].text));
        buttons[i]->SetFont(rowFont_.get());
    }
    HWND close = CreateChildControl(L"BUTTON", Wide("关闭"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                                    Hwnd(), IDC_ALMANAC_CLOSE, none, keep);
    if (close) SendMessageW(close, WM_SETFONT, reinterpret_cast<WPARAM>(rowFont_.get()), FALSE);
}

void CAlmanacDialog::ShowDay(int year, int month, int day) {
    StepAlmanacDay(0, &year, &month, &day);
    year_ = year;
    month_ = month;
    day_ = day;
    const int weekday = DayOfWeek(year, month, day);
    weekend_ = weekday == 0 || weekday == 6;
    SetItemTextGbk(Hwnd(), IDC_ALMANAC_NUMBER, std::to_string(day));
    SetItemTextGbk(Hwnd(), IDC_ALMANAC_DATE, AlmanacDateText(year, month, day));
    SetItemTextGbk(Hwnd(), IDC_ALMANAC_LUNAR, AlmanacLunarText(year, month, day));
    const std::vector<AlmanacLine> lines = AlmanacEntries(year, month, day);
    for (int i = 0; i < kAlmanacRows; ++i) {
        std::string text = "无";
        for (const AlmanacLine& line : lines) {
            if (std::strcmp(line.name, kRowNames[i]) == 0) text = line.text;
        }
        SetItemTextGbk(Hwnd(), IDC_ALMANAC_TEXT_FIRST + i, text);
    }
    EnableWindow(Item(IDC_ALMANAC_PREV), !(year == kAlmanacFirst[0] && month == kAlmanacFirst[1] &&
                                           day == kAlmanacFirst[2]));
    EnableWindow(Item(IDC_ALMANAC_NEXT), !(year == kAlmanacLast[0] && month == kAlmanacLast[1] &&
                                           day == kAlmanacLast[2]));
    Layout();
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

int CAlmanacDialog::TextHeight(const std::wstring& text, int width) const {
    HDC dc = GetDC(Hwnd());
    HGDIOBJ old = SelectObject(dc, rowFont_.get());
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(Hwnd(), dc);
    return r.bottom - r.top;
}

void CAlmanacDialog::Layout() {
    const AlmanacPanelSizes& s = kAlmanacSizes;
    const int tableWidth = s.nameWidth + s.textWidth + 3;  // three grid lines
    const int left = s.margin;
    header_ = RECT{left, s.margin, left + tableWidth, s.margin + s.headerHeight};
    Place(Hwnd(), IDC_ALMANAC_NUMBER, left, header_.top, s.numberWidth, s.headerHeight);
    const int textLeft = left + s.numberWidth;
    Place(Hwnd(), IDC_ALMANAC_DATE, textLeft, header_.top + 8, header_.right - textLeft - s.padding, 20);
    Place(Hwnd(), IDC_ALMANAC_LUNAR, textLeft, header_.top + 30, header_.right - textLeft - s.padding, s.lineHeight);

    int y = header_.bottom + s.margin / 2;
    table_ = RECT{left, y, left + tableWidth, y};
    ++y;
    const int innerWidth = s.textWidth - 2 * s.padding;
    for (int i = 0; i < kAlmanacRows; ++i) {
        const int id = IDC_ALMANAC_TEXT_FIRST + i;
        int lines = TextHeight(WindowText(Item(id)), innerWidth);
        lines = std::max(lines, (i == kYiRow || i == kJiRow ? s.activityLines : 1) * s.lineHeight);
        const int height = lines + 2 * s.padding;
        Place(Hwnd(), IDC_ALMANAC_NAME_FIRST + i, left + 1, y + s.padding, s.nameWidth, height - 2 * s.padding);
        Place(Hwnd(), id, left + s.nameWidth + 2 + s.padding, y + s.padding, innerWidth, height - 2 * s.padding);
        y += height + 1;
    }
    table_.bottom = y;

    const int buttonTop = table_.bottom + s.margin;
    int x = left;
    for (const PanelButton& b : kButtons) {
        Place(Hwnd(), b.id, x, buttonTop, s.buttonWidth, s.buttonHeight);
        x += s.buttonWidth + s.buttonGap;
    }
    Place(Hwnd(), IDC_ALMANAC_CLOSE, table_.right - s.buttonWidth, buttonTop, s.buttonWidth, s.buttonHeight);

    RECT frame{0, 0, table_.right + s.margin, buttonTop + s.buttonHeight + s.margin};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE)));
    SetWindowPos(Hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CAlmanacDialog::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    FillRect(dc, &header_, brushes_.Get(kGridBarColour));
    // The rows as the grid draws its cells: grey lines between them, names on the header's grey.
    FillRect(dc, &table_, brushes_.Get(kGridLineGrey));
    const AlmanacPanelSizes& s = kAlmanacSizes;
    for (int i = 0; i < kAlmanacRows; ++i) {
        RECT text{};
        GetWindowRect(Item(IDC_ALMANAC_TEXT_FIRST + i), &text);
        MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&text), 2);
        const RECT name{table_.left + 1, text.top - s.padding, table_.left + 1 + s.nameWidth, text.bottom + s.padding};
        const RECT cell{name.right + 1, name.top, table_.right - 1, name.bottom};
        FillRect(dc, &name, brushes_.Get(kGridHeaderColour));
        FillRect(dc, &cell, brushes_.Get(kGridWhite));
    }
    EndPaint(Hwnd(), &ps);
}

bool CAlmanacDialog::OnCommand(int id, int code, HWND control) {
    int y = year_, m = month_, d = day_;
    switch (id) {
    case IDC_ALMANAC_PREV:
    case IDC_ALMANAC_NEXT:
        StepAlmanacDay(id == IDC_ALMANAC_PREV ? -1 : 1, &y, &m, &d);
        ShowDay(y, m, d);
        return true;
    case IDC_ALMANAC_TODAY: {
        std::tm today{};
        if (ToLocalTime(Now(), &today)) ShowDay(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
        return true;
    }
    case IDC_ALMANAC_CLOSE:
        EndDialog(IDCANCEL);
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

INT_PTR CAlmanacDialog::OnCtlColor(HDC dc, HWND control, UINT message) {
    if (message == WM_CTLCOLORDLG) return brushes_.Answer(dc, kTextColour, kGridWhite);
    if (message != WM_CTLCOLORSTATIC) return 0;
    const int id = GetDlgCtrlID(control);
    switch (id) {
    case IDC_ALMANAC_NUMBER:
        return brushes_.Answer(dc, weekend_ ? kGridRed : kGridBlack, kGridBarColour);
    case IDC_ALMANAC_DATE: return brushes_.Answer(dc, kDateColour, kGridBarColour);
    case IDC_ALMANAC_LUNAR: return brushes_.Answer(dc, kGridRed, kGridBarColour);
    default: break;
    }
    if (InRange(id, IDC_ALMANAC_NAME_FIRST)) return brushes_.Answer(dc, kTextColour, kGridHeaderColour);
    if (InRange(id, IDC_ALMANAC_TEXT_FIRST)) {
        const int row = id - IDC_ALMANAC_TEXT_FIRST;
        const COLORREF colour = row == kYiRow ? kYiColour : row == kJiRow ? kGridRed : kTextColour;
        return brushes_.Answer(dc, colour, kGridWhite);
    }
    return 0;
}

INT_PTR CAlmanacDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Paint();
        return TRUE;
    }
    return CDialog::HandleMessage(message, wParam, lParam);
}

void ShowAlmanacDialog(HWND owner, int year, int month, int day) {
    CAlmanacDialog dialog(year, month, day, owner);
    dialog.DoModal();
}

void ShowTodayAlmanac(HWND owner) {
    std::tm today{};
    if (!ToLocalTime(Now(), &today)) return;
    ShowAlmanacDialog(owner, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
}

}  // namespace rilo
