#include "monthview/MonthPanel_win.h"

#include <commctrl.h>

#include <algorithm>
#include <ctime>

#include "base/Clock.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "festivals/DayText.h"
#include "render/MarkupWords.h"
#include "resources/resource.h"
#include "store/Settings.h"
#include "sync/Subscriptions.h"
#include "ui/Dpi_win.h"
#include "ui/Fonts_win.h"
#include "ui/Menu_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {

namespace {

constexpr COLORREF kMarkKey = RGB(255, 0, 255);
constexpr int kListFieldHeight = 18;

COLORREF Colour(std::uint32_t value) { return static_cast<COLORREF>(value); }

RECT ToRect(const GridRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

struct NavButton {
    int id;
    int icon;
    int right;  // distance of the left edge from the panel's right edge
};
constexpr NavButton kNavButtons[] = {
    {IDC_GRID_PREVYEAR, IDI_NAV_PREVYEAR, 270},   {IDC_GRID_PREVMONTH, IDI_NAV_PREVMONTH, 238},
    {IDC_GRID_TODAY, IDI_NAV_TODAY, 206},         {IDC_GRID_NEXTMONTH, IDI_NAV_NEXTMONTH, 174},
    {IDC_GRID_NEXTYEAR, IDI_NAV_NEXTYEAR, 142},
};
// The buttons' names for screen readers, in the same order; not drawn.
constexpr const char* kNavNames[] = {"上一年", "上一月", "今天", "下一月", "下一年"};

}  // namespace

CMonthPanel::CMonthPanel(HWND parent, std::wstring programDirectory)
    : CDialog(IDD_MONTHGRID, parent), programDirectory_(std::move(programDirectory)) {
    // A directory given without its backslash still finds "skin\".
    if (!programDirectory_.empty() && programDirectory_.back() == L'\\') programDirectory_.pop_back();
    // The grid is drawn in 96-DPI units through a scaled context: its fonts are 96-DPI ones.
    smallFont_ = FontForDpi(9, Wide("宋体").c_str(), kBaseDpi);
    numberFont_ = DayNumberFont(15, kBaseDpi);
    AddSettingsListener(this);
    AddRecordsListener(this);
}

CMonthPanel::~CMonthPanel() {
    DropAccessible();
    RemoveRecordsListener(this);
    RemoveSettingsListener(this);
}

HWND CMonthPanel::Create(const RECT& rect) {
    HWND hwnd = CreateModeless();
    if (hwnd == nullptr) return nullptr;
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    ShowWindow(hwnd, SW_SHOWNA);
    return hwnd;
}

MonthGeometry CMonthPanel::Geometry() const {
    RECT client{};
    GetClientRect(Hwnd(), &client);
    return MonthGeometry(Unscale(client.right, dpi_), Unscale(client.bottom, dpi_));
}

RECT CMonthPanel::CellPixels(int cell) const {
    return ScaleRect(ToRect(Geometry().Cell(cell / 7, cell % 7)), dpi_);
}

int CMonthPanel::DayAtPixel(int x, int y) const {
    return DayAt(Geometry(), state_.year(), state_.month(), Unscale(x, dpi_), Unscale(y, dpi_));
}

void CMonthPanel::MakeDpiFonts() {
    lineFont_ = FontForDpi(7, Wide("宋体").c_str(), dpi_);
    tipFont_ = FontForDpi(9, Wide("宋体").c_str(), dpi_);
}

void CMonthPanel::SetDpi(UINT dpi, const RECT& rect) {
    if (!Hwnd()) return;
    const bool changed = dpi != dpi_;
    dpi_ = dpi;
    if (changed) {
        MakeDpiFonts();
        listFont_ = FontForDpi(9, Wide("宋体").c_str(), dpi_);
        for (int id : {IDC_GRID_YEAR, IDC_GRID_MONTH}) {
            SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(listFont_.get()), FALSE);
            SendMessageW(Item(id), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Scale(kListFieldHeight, dpi_));
        }
        for (CIconButton* b : {&prevYear_, &prevMonth_, &today_, &nextMonth_, &nextYear_}) b->SetDpi(dpi_);
        if (HWND line = Item(IDC_GRID_TODAYLINE)) {
            SendMessageW(line, WM_SETFONT, reinterpret_cast<WPARAM>(lineFont_.get()), FALSE);
        }
        tooltip_.SetFont(tipFont_.get());
    }
    SetWindowPos(Hwnd(), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

BOOL CMonthPanel::OnInitDialog() {
    dpi_ = WindowDpi(Hwnd());
    MakeDpiFonts();
    std::tm now{};
    if (ToLocalTime(Now(), &now)) state_.RefreshToday(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);

    HWND years = Item(IDC_GRID_YEAR);
    HWND months = Item(IDC_GRID_MONTH);
    for (int y = kGridFirstYear; y <= kGridLastYear; ++y) {
        SendMessageW(years, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(y).c_str()));
    }
    for (int m = 1; m <= 12; ++m) {
        SendMessageW(months, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(m).c_str()));
    }
    SendMessageW(years, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Scale(kListFieldHeight, dpi_));
    SendMessageW(months, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Scale(kListFieldHeight, dpi_));
    SelectLists();

    CIconButton* buttons[] = {&prevYear_, &prevMonth_, &today_, &nextMonth_, &nextYear_};
    for (int i = 0; i < 5; ++i) {
        buttons[i]->AttachButton(Item(kNavButtons[i].id), kNavButtons[i].icon);
        buttons[i]->SetName(Wide(kNavNames[i]));
        buttons[i]->SetBackColours(Colour(kGridBarColour), RGB(222, 234, 252), RGB(198, 216, 246));
    }
    SetWindowLongPtrW(Hwnd(), GWL_STYLE, GetWindowLongPtrW(Hwnd(), GWL_STYLE) | WS_CLIPCHILDREN);
    Layout();

    background_.Open(Wide(Settings().s_backpicture));

    // Up to 31 of each mark per paint: their masks are made once here.
    SkinBitmap mark;
    LoadBitmapResource(mark, IDB_MARK_FESTIVALS);
    festivalMark_.Prepare(mark, kMarkKey);
    LoadBitmapResource(mark, IDB_MARK_REMINDER);
    reminderMark_.Prepare(mark, kMarkKey);

    CreateTooltip();
    if (HWND line = Item(IDC_GRID_TODAYLINE)) {
        todayLineControl_.Attach(line);
        todayLineControl_.SetAlignment(HorizontalAlign::Left, VerticalAlign::Center);
        todayLineControl_.SetMargins(Scale(2, dpi_), 0);
        todayLineControl_.SetBackground(kBackgroundSolid, 1, RGB(255, 255, 255), RGB(255, 255, 255),
                                        RGB(255, 255, 255));
        SendMessageW(line, WM_SETFONT, reinterpret_cast<WPARAM>(lineFont_.get()), FALSE);
    }
    RefreshTodayLine();
    return FALSE;
}

namespace {
// A drop-down list wide enough to show `sample` whole: text, arrow button, borders and margins.
int FieldWidthFor(HWND combo, const wchar_t* sample) {
    WindowDC dc(combo);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0));
    SelectGuard selected(dc.get(), font);
    SIZE text{};
    GetTextExtentPoint32W(dc.get(), sample, lstrlenW(sample), &text);
    return text.cx + GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE) + 6;
}
}  // namespace

void CMonthPanel::Layout() {
    RECT client{};
    GetClientRect(Hwnd(), &client);
    const int w = Unscale(client.right, dpi_);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    auto S = [this](int v) { return Scale(v, dpi_); };
    // The year box is as wide as four digits in its own font beside the drop arrow, which a
    // fixed width cut under some faces; it grows to the left, short of the navigation buttons.
    const int yearWidth = std::min(FieldWidthFor(Item(IDC_GRID_YEAR), L"8888"), S(64));
    SetWindowPos(Item(IDC_GRID_YEAR), nullptr, S(w - 47) - yearWidth, S(2), yearWidth, S(240), flags);
    SetWindowPos(Item(IDC_GRID_MONTH), nullptr, S(w - 43), S(2), S(40), S(200), flags);
    for (const NavButton& b : kNavButtons) SetWindowPos(Item(b.id), nullptr, S(w - b.right), S(3), S(30), S(20), flags);
    const RECT line = ScaleRect(ToRect(Geometry().TodayLine()), dpi_);
    SetWindowPos(Item(IDC_GRID_TODAYLINE), nullptr, line.left, line.top, line.right - line.left, line.bottom - line.top,
                 flags);
    tooltip_.SetToolRect(Hwnd(), GRID_TOOLTIP_TOOL, client);
}

void CMonthPanel::SelectLists() {
    const std::wstring year = std::to_wstring(state_.year());
    const std::wstring month = std::to_wstring(state_.month());
    HWND years = Item(IDC_GRID_YEAR);
    HWND months = Item(IDC_GRID_MONTH);
    SendMessageW(years, CB_SETCURSEL,
                 SendMessageW(years, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(year.c_str())), 0);
    SendMessageW(months, CB_SETCURSEL,
                 SendMessageW(months, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(month.c_str())),
                 0);
}

void CMonthPanel::Redraw() {
    const RECT area = ScaleRect(ToRect(Geometry().RedrawArea()), dpi_);
    InvalidateRect(Hwnd(), &area, TRUE);
}

void CMonthPanel::RefreshTodayLine() {
    SetTodayLineMarkup(TodayText(state_.todayYear(), state_.todayMonth(), state_.todayDay()));
}

bool CMonthPanel::ShownDifferently(const SettingsRecord& before, const SettingsRecord& after) {
    return before.s_gridline != after.s_gridline || before.s_selectdatecolor != after.s_selectdatecolor ||
           before.s_showpicture != after.s_showpicture || before.s_backpicture != after.s_backpicture;
}

void CMonthPanel::OnSettingsChanged(const SettingsRecord& before, const SettingsRecord& after) {
    if (!Hwnd()) return;
    if (background_.Follow(after)) {
        Redraw();
        return;
    }
    if (ShownDifferently(before, after)) Redraw();
}

void CMonthPanel::OnRecordsChanged(RecordKind kind) {
    if (!Hwnd() || (kind != RecordKind::Festivals && kind != RecordKind::Reminders &&
                    kind != RecordKind::Subscriptions)) {
        return;
    }
    Redraw();
    RefreshTodayLine();
}

void CMonthPanel::RefreshToday() {
    std::tm now{};
    if (!ToLocalTime(Now(), &now)) return;
    state_.RefreshToday(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    SelectLists();
    RefreshTodayLine();
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

bool CMonthPanel::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_GRID_YEAR:
    case IDC_GRID_MONTH:
        if (code == CBN_SELCHANGE) {
            const int index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
            if (index >= 0) {
                if (id == IDC_GRID_YEAR) {
                    state_.ChooseYear(kGridFirstYear + index);
                } else {
                    state_.ChooseMonth(index + 1);
                }
                SelectLists();  // January 1900 shows as February
                Redraw();
            }
        }
        return true;
    case IDC_GRID_PREVYEAR:
    case IDC_GRID_PREVMONTH:
    case IDC_GRID_NEXTMONTH:
    case IDC_GRID_NEXTYEAR:
        if (id == IDC_GRID_PREVYEAR) state_.PreviousYear();
        if (id == IDC_GRID_PREVMONTH) state_.PreviousMonth();
        if (id == IDC_GRID_NEXTMONTH) state_.NextMonth();
        if (id == IDC_GRID_NEXTYEAR) state_.NextYear();
        SelectLists();
        Redraw();
        return true;
    case IDC_GRID_TODAY:
        if (state_.GoToToday()) {
            SelectLists();
            Redraw();
        }
        return true;
    case ID_MONTHVIEW_ALMANAC:
        OpenAlmanac(menuDay_);
        return true;
    case ID_MONTHVIEW_TOGGLEPICTURE:
        TogglePicture();
        return true;
    case ID_MONTHVIEW_CHOOSEPICTURE:
        ChoosePictureFile();
        return true;
    case ID_MONTHVIEW_PICTURE1:
    case ID_MONTHVIEW_PICTURE2:
    case ID_MONTHVIEW_PICTURE3:
    case ID_MONTHVIEW_PICTURE4:
        UseBuiltInPicture(id);
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

INT_PTR CMonthPanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR answer = FALSE;
    if (HandleInput(message, wParam, lParam, &answer)) return answer;
    tooltip_.RelayEvent(Hwnd(), message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        Paint();
        return TRUE;
    case WM_ERASEBKGND:
        return SetResult(1);  // the paint covers everything
    case WM_SIZE:
        Layout();
        return FALSE;
    case WM_LBUTTONDOWN:
        OnLeftButton(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        OpenAlmanac(DayAtPixel(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return TRUE;
    case WM_RBUTTONDOWN:
        ShowPictureMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == tooltip_.Hwnd() && header->code == kTooltipNeedText) {
            OnTooltipText(reinterpret_cast<HtmlTooltipNotify*>(lParam));
            return SetResult(0);
        }
        return FALSE;
    }
    default:
        return CDialog::HandleMessage(message, wParam, lParam);
    }
}

void CMonthPanel::Paint() {
    PaintDC paint(Hwnd());
    RECT client{};
    GetClientRect(Hwnd(), &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    MemoryDC memory = CreateMemoryDC(paint.get());
    BitmapHandle canvas(CreateCompatibleBitmap(paint.get(), client.right, client.bottom));
    SelectGuard selected(memory.get(), canvas.get());
    Draw(memory.get());
    BitBlt(paint.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

void CMonthPanel::PutText(HDC dc, const std::string& text, const GridRect& rect, UINT format, COLORREF colour) const {
    RECT r = ToRect(rect);
    SetTextColor(dc, colour);
    const std::wstring wide = Wide(text);
    if (probe_) {
        RECT needed = r;
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &needed, format | DT_NOPREFIX | DT_CALCRECT);
        probe_(wide, r, needed);
    }
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, format | DT_NOPREFIX);
}

void CMonthPanel::Draw(HDC dc) {
    ScaledDrawing scaled(dc, dpi_);
    const MonthGeometry g = Geometry();
    const int W = g.width();
    const int H = g.height();
    const int G = g.gridBottom();
    const SettingsRecord& settings = Settings();

    Rectangle(dc, 0, 0, W, H);
    if (settings.s_showpicture == 1) background_.Stretch(dc, 1, 50, W - 2, G - 50);

    PenHandle grey(CreatePen(PS_SOLID, 1, Colour(kGridLineGrey)));
    SelectGuard pen(dc, grey.get());
    Line(dc, 0, 0, W - 1, 0);
    Line(dc, 0, 0, 0, H - 1);
    Line(dc, 0, H - 1, W - 1, H - 1);
    Line(dc, W - 1, 1, W - 1, H - 1);
    Line(dc, 0, 24, W, 24);
    FillSolid(dc, RECT{1, 1, W - 1, 24}, Colour(kGridBarColour));
    SelectGuard font(dc, smallFont_.get());
    Line(dc, 0, 50, W, 50);
    FillSolid(dc, RECT{1, 25, W - 1, 50}, Colour(kGridHeaderColour));
    Line(dc, 0, G, W, G);

    const int oldMode = SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < 7; ++i) {
        PutText(dc, WeekdayName(i), g.WeekdayHeader(i), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                 i == 0 || i == 6 ? Colour(kGridRed) : Colour(kGridBlack));
    }
    if (settings.s_gridline == 1) {
        for (int y : g.HorizontalLines()) Line(dc, 0, y, W, y);
        for (int x : g.VerticalLines()) Line(dc, x, 50, x, G);
    }

    state_.NoteSelectedDay();
    for (const DayCell& cell : MonthCells(state_, g, settings.s_selectdatecolor == 1)) {
        if (cell.day == 0) continue;
        const GridRect& r = cell.rect;
        if (cell.fill == CellFill::kToday) FillSolid(dc, ToRect(r), Colour(kGridTodayColour));
        if (cell.fill == CellFill::kSelected) FillSolid(dc, ToRect(r), Colour(kGridSelectColour));
        {
            SelectGuard numberFont(dc, numberFont_.get());
            PutText(dc, cell.number, g.NumberArea(cell.row, cell.column), DT_CENTER | DT_BOTTOM | DT_SINGLELINE,
                     Colour(cell.numberColour));
        }
        if (cell.moreFestivals) festivalMark_.Draw(dc, r.left + 4, r.top + 8);
        if (!cell.word.empty()) {
            PutText(dc, cell.word, g.WordArea(cell.row, cell.column), DT_CENTER | DT_WORDBREAK, Colour(cell.wordColour));
        }
        if (cell.reminder) {
            reminderMark_.Draw(dc, r.left + g.cellWidth() - reminderMark_.Size().cx - 4, r.top + 8);
        }
        if (!cell.layers.empty()) {
            // One stretch of the foot line per subscription, in their order.
            const GridRect line = LayerMarkArea(r);
            const int n = static_cast<int>(cell.layers.size());
            const int width = line.right - line.left;
            for (int i = 0; i < n; ++i) {
                FillSolid(dc, RECT{line.left + width * i / n, line.top, line.left + width * (i + 1) / n, line.bottom},
                          Colour(cell.layers[i]));
            }
        }
        if (cell.holiday != HolidayKind::kNone) {
            const GridRect badge = HolidayBadgeArea(r);
            FillSolid(dc, ToRect(badge), Colour(cell.holiday == HolidayKind::kRest ? kHolidayRestColour
                                                                                  : kHolidayWorkColour));
            PutText(dc, HolidayBadge(cell.holiday), badge, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    Colour(kGridWhite));
        }
        if (cell.focused) {
            RECT frame = ToRect(r);
            InflateRect(&frame, -3, -3);
            DrawFocusRect(dc, &frame);
        }
    }
    SetBkMode(dc, oldMode);
}

void CMonthPanel::OnLeftButton(int x, int y) {
    const MonthGeometry g = Geometry();
    int row = 0, column = 0;
    if (!g.ClickedCell(Unscale(x, dpi_), Unscale(y, dpi_), &row, &column)) return;
    state_.Click(row, column);
    NotifySelection();
    if (Settings().s_selectdatecolor == 1) {
        // The paint redraws everything; the old cell's colour goes with it.
        RECT cell = ScaleRect(ToRect(g.Cell(row, column)), dpi_);
        InflateRect(&cell, 1, 1);  // the scaled edges round either way
        InvalidateRect(Hwnd(), &cell, FALSE);
    }
}

std::string CMonthPanel::TooltipTextAt(int x, int y) const {
    const int day = DayAtPixel(x, y);
    if (day == 0) return std::string();
    return DayInfoText(state_.year(), state_.month(), day) +
           LayerMarkup(Subscriptions().Day(state_.year(), state_.month(), day));
}

void CMonthPanel::CreateTooltip() {
    if (!tooltip_.Create(Hwnd())) return;
    RECT client{};
    GetClientRect(Hwnd(), &client);
    tooltip_.AddTool(Hwnd(), client, GRID_TOOLTIP_TOOL, std::string());
    tooltip_.SetDelays(50, 10000);
    tooltip_.SetColours(RGB(255, 255, 255), RGB(240, 247, 255), RGB(192, 192, 208));
    tooltip_.SetBorder(RGB(192, 192, 208), 1, 1);
    tooltip_.SetFont(tipFont_.get());
}

void CMonthPanel::OnTooltipText(HtmlTooltipNotify* notify) {
    POINT pointer = *notify->point;
    ScreenToClient(Hwnd(), &pointer);
    notify->tool->text = TooltipTextAt(pointer.x, pointer.y);
}

void CMonthPanel::SetTodayLineMarkup(const std::string& markup) {
    todayLine_ = Wide(MarkupWords(markup));
    // The control's text is the mark-up itself; it lays it out and paints it.
    if (HWND line = Item(IDC_GRID_TODAYLINE)) SetWindowTextW(line, Wide(markup).c_str());
}

// ---- Background pictures -------------------------------------------------------------------

void CMonthPanel::ApplyPicturePath(const std::wstring& path) {
    const SettingsRecord before = Settings();
    SettingsRecord next = before;
    const bool loaded = background_.Take(path, next);
    // The panel redraws in its listener; the same picture loaded again changes no setting.
    ChangeSettings(next);
    if (loaded && !ShownDifferently(before, next)) Redraw();
}

void CMonthPanel::TogglePicture() { background_.Toggle(); }

void CMonthPanel::UseBuiltInPicture(int command) {
    if (const wchar_t* relative = BuiltInPicture(command)) ApplyPicturePath(programDirectory_ + relative);
}

void CMonthPanel::ChoosePictureFile() {
    std::wstring file;
    if (background_.ChooseFile(Hwnd(), &file)) ApplyPicturePath(file);
}

void CMonthPanel::ShowPictureMenu(int x, int y) {
    if (!Geometry().InPictureMenuArea(Unscale(y, dpi_))) return;
    POINT at{x, y};
    ClientToScreen(Hwnd(), &at);
    SetForegroundWindow(GetAncestor(Hwnd(), GA_ROOT));  // a menu of a background window closes at once
    menuDay_ = almanacOpener_ ? DayAtPixel(x, y) : 0;
    TrackResourcePopup(Hwnd(), IDR_POPUPS, POPUP_MONTHVIEW, at, [this](HMENU popup) {
        CheckMenuItem(popup, ID_MONTHVIEW_TOGGLEPICTURE,
                      MF_BYCOMMAND | (Settings().s_showpicture == 1 ? MF_CHECKED : MF_UNCHECKED));
        // Over a day, the menu opens with that day's almanac.
        if (menuDay_ == 0) return;
        InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, ID_MONTHVIEW_ALMANAC, AlmanacMenuText().c_str());
        InsertMenuW(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    });
}

std::wstring CMonthPanel::AlmanacMenuText() const {
    return Wide("查看黄历 (" + std::to_string(state_.month()) + "月" + std::to_string(menuDay_) + "日)");
}

void CMonthPanel::OpenAlmanac(int day) {
    if (day < 1 || day > DaysInMonth(state_.year(), state_.month()) || !almanacOpener_) return;
    almanacOpener_(state_.year(), state_.month(), day);
}

}  // namespace rilo
