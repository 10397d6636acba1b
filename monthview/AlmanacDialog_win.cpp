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
}

void CAlmanacDialog::MakeFonts() {
    rowFont_ = FontForDpi(9, Wide("宋体").c_str(), dpi_);
    titleFont_ = FontForDpi(12, Wide("宋体").c_str(), dpi_);
    numberFont_ = DayNumberFont(15, dpi_);
}

BOOL CAlmanacDialog::OnInitDialog() {
    dpi_ = WindowDpi(Hwnd());
    MakeFonts();
    CreateControls();
    ShowDay(year_, month_, day_);
    CentreOnOwner(Hwnd());
    return TRUE;
}

void CAlmanacDialog::CreateControls() {
    const RECT none{0, 0, 1, 1};
    auto keep = [](HWND) { return true; };
    auto staticText = [&](int id, DWORD style) {
        CreateChildControl(L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, 0, Hwnd(), id, none, keep);
    };
    staticText(IDC_ALMANAC_NUMBER, SS_CENTER | SS_CENTERIMAGE);
    staticText(IDC_ALMANAC_DATE, SS_LEFT);
    staticText(IDC_ALMANAC_LUNAR, SS_LEFT);
    for (int i = 0; i < kAlmanacRows; ++i) {
        staticText(IDC_ALMANAC_NAME_FIRST + i, SS_CENTER);
        SetItemTextGbk(Hwnd(), IDC_ALMANAC_NAME_FIRST + i, kRowNames[i]);
        staticText(IDC_ALMANAC_TEXT_FIRST + i, SS_LEFT);
    }
    CIconButton* buttons[] = {&previous_, &today_, &next_};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->Create(Hwnd(), kButtons[i].id, none, kButtons[i].icon, Wide(kButtons[i].text));
    }
    CreateChildControl(L"BUTTON", Wide("关闭"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, Hwnd(),
                       IDC_ALMANAC_CLOSE, none, keep);
    ApplyFonts();
}

// Every child's font from the current set: the number's, the date's, the rest the rows'.
void CAlmanacDialog::ApplyFonts() {
    for (HWND child = GetWindow(Hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        HFONT font = id == IDC_ALMANAC_NUMBER ? numberFont_.get()
                     : id == IDC_ALMANAC_DATE ? titleFont_.get()
                                              : rowFont_.get();
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    for (CIconButton* b : {&previous_, &today_, &next_}) b->SetFont(rowFont_.get());
}

void CAlmanacDialog::OnDpiChanged(UINT dpi, LPARAM suggested) {
    dpi_ = dpi;
    MakeFonts();
    ApplyFonts();
    for (CIconButton* b : {&previous_, &today_, &next_}) b->SetDpi(dpi_);
    TakeSuggestedRect(Hwnd(), suggested);
    Layout();  // the size its texts take at the new DPI, kept where the system put it
    InvalidateRect(Hwnd(), nullptr, TRUE);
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

int CAlmanacDialog::TextHeight(const std::wstring& text, int width, HFONT font) const {
    HDC dc = GetDC(Hwnd());
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(Hwnd(), dc);
    return r.bottom - r.top;
}

void CAlmanacDialog::Layout() {
    const AlmanacPanelSizes& s = kAlmanacSizes;
    auto S = [this](int v) { return Scale(v, dpi_); };
    const int tableWidth = S(s.nameWidth) + S(s.textWidth) + 3;  // three grid lines
    const int left = S(s.margin), padding = S(s.padding);
    header_ = RECT{left, S(s.margin), left + tableWidth, S(s.margin) + S(s.headerHeight)};
    Place(Hwnd(), IDC_ALMANAC_NUMBER, left, header_.top, S(s.numberWidth), S(s.headerHeight));
    const int textLeft = left + S(s.numberWidth);
    const int textWidth = header_.right - textLeft - padding;
    // The 12 pt line as tall as its font is at this DPI (font heights do not scale evenly).
    const int dateTop = static_cast<int>(header_.top) + S(s.dateTop);
    const int dateHeight =
        std::max(S(s.dateHeight), TextHeight(WindowText(Item(IDC_ALMANAC_DATE)), textWidth, titleFont_.get()));
    Place(Hwnd(), IDC_ALMANAC_DATE, textLeft, dateTop, textWidth, dateHeight);
    Place(Hwnd(), IDC_ALMANAC_LUNAR, textLeft, std::max(static_cast<int>(header_.top) + S(s.lunarTop), dateTop + dateHeight), textWidth,
          S(s.lineHeight));

    int y = header_.bottom + S(s.margin) / 2;
    table_ = RECT{left, y, left + tableWidth, y};
    ++y;
    const int innerWidth = S(s.textWidth) - 2 * padding;
    for (int i = 0; i < kAlmanacRows; ++i) {
        const int id = IDC_ALMANAC_TEXT_FIRST + i;
        int lines = TextHeight(WindowText(Item(id)), innerWidth, rowFont_.get());
        lines = std::max(lines, (i == kYiRow || i == kJiRow ? s.activityLines : 1) * S(s.lineHeight));
        const int height = lines + 2 * padding;
        Place(Hwnd(), IDC_ALMANAC_NAME_FIRST + i, left + 1, y + padding, S(s.nameWidth), height - 2 * padding);
        Place(Hwnd(), id, left + S(s.nameWidth) + 2 + padding, y + padding, innerWidth, height - 2 * padding);
        y += height + 1;
    }
    table_.bottom = y;

    const int buttonTop = table_.bottom + S(s.margin);
    int x = left;
    for (const PanelButton& b : kButtons) {
        Place(Hwnd(), b.id, x, buttonTop, S(s.buttonWidth), S(s.buttonHeight));
        x += S(s.buttonWidth) + S(s.buttonGap);
    }
    Place(Hwnd(), IDC_ALMANAC_CLOSE, table_.right - S(s.buttonWidth), buttonTop, S(s.buttonWidth), S(s.buttonHeight));

    RECT frame{0, 0, table_.right + S(s.margin), buttonTop + S(s.buttonHeight) + S(s.margin)};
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
        const int padding = Scale(s.padding, dpi_);
        const RECT name{table_.left + 1, text.top - padding, table_.left + 1 + Scale(s.nameWidth, dpi_),
                        text.bottom + padding};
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
    if (message == WM_DPICHANGED) {
        OnDpiChanged(HIWORD(wParam), lParam);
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
