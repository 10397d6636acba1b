// The month grid as a model: where its 42 cells lie, which day each shows and with which texts,
// colours and marks, and the viewed month with its selection. The window only draws this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "festivals/Holidays.h"

namespace rilo {

// The viewable range: January 1900 lies before the lunar table.
constexpr int kGridFirstYear = 1900;
constexpr int kGridFirstMonth = 2;
constexpr int kGridLastYear = 2100;
constexpr int kGridLastMonth = 12;
constexpr int kGridCells = 42;

// Colours 0x00BBGGRR.
constexpr std::uint32_t kGridBlack = 0x000000;
constexpr std::uint32_t kGridWhite = 0xFFFFFF;
constexpr std::uint32_t kGridRed = 0x0000FF;
constexpr std::uint32_t kGridLineGrey = 0x808080;
constexpr std::uint32_t kGridBarColour = 0xFFC8A0;     // 160, 200, 255: the navigation bar
constexpr std::uint32_t kGridHeaderColour = 0xE6E6E6;  // the weekday header
constexpr std::uint32_t kGridTodayColour = 0xFFFF00;   // cyan
constexpr std::uint32_t kGridSelectColour = 0x00BE00;  // 0, 190, 0

// Right, bottom exclusive, as a Windows RECT.
struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const GridRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// The panel's layout for a client area of width x height.
class MonthGeometry {
public:
    MonthGeometry(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int cellWidth() const { return cw_; }
    int rowHeight() const { return rh_; }
    int gridBottom() const { return gridBottom_; }  // the line below the last row

    GridRect Cell(int row, int column) const;
    GridRect NumberArea(int row, int column) const;  // the day number, bottom-aligned
    GridRect WordArea(int row, int column) const;    // the festival or lunar word
    GridRect WeekdayHeader(int weekday) const;
    GridRect TodayLine() const;                      // the today line control below the grid
    GridRect RedrawArea() const;                     // what a change of month repaints
    std::vector<int> HorizontalLines() const;  // y of the inner lines, each from x 0 to width
    std::vector<int> VerticalLines() const;    // x of the inner lines, each from y 50 to gridBottom

    // The cell a left click at (x, y) selects; false when it falls outside the rows. A click
    // right of the seventh column (the frame line) selects column 0.
    bool ClickedCell(int x, int y, int* row, int* column) const;
    // Whether a right click at y opens the picture menu.
    bool InPictureMenuArea(int y) const { return y >= 52 && y <= height_ - 25; }

private:
    int width_, height_, cw_, rh_, gridBottom_;
};

// The day cell `index` (0 ... 41, row-major from Sunday) of a month shows; 0 for an empty cell.
int CellDay(int year, int month, int index);
// The day under (x, y) for the tooltip; 0 outside the day cells.
int DayAt(const MonthGeometry& geometry, int year, int month, int x, int y);

// The month shown, today and the selection.
class MonthViewState {
public:
    MonthViewState() = default;
    explicit MonthViewState(int todayYear, int todayMonth, int todayDay) { RefreshToday(todayYear, todayMonth, todayDay); }

    int todayYear() const { return todayYear_; }
    int todayMonth() const { return todayMonth_; }
    int todayDay() const { return todayDay_; }
    int year() const { return year_; }
    int month() const { return month_; }
    int selectedDay() const { return selectedDay_; }
    int selectedRow() const { return selectedRow_; }
    int selectedColumn() const { return selectedColumn_; }
    int previousRow() const { return previousRow_; }
    int previousColumn() const { return previousColumn_; }
    bool ShowsTodaysMonth() const { return year_ == todayYear_ && month_ == todayMonth_; }

    // Today becomes the local date and the view jumps there; the selection is cleared.
    void RefreshToday(int year, int month, int day);
    // Each step sets the selected day to 1 and never leaves February 1900 ... December 2100.
    void PreviousYear();
    void PreviousMonth();
    void NextMonth();
    void NextYear();
    void ChooseYear(int year);    // the year list
    void ChooseMonth(int month);  // the month list
    // The today button: false, changing nothing, when today's month is already shown.
    bool GoToToday();
    void Click(int row, int column);
    // The painter notes the day of the selected cell (a cell without a day changes nothing).
    void NoteSelectedDay();

    // The keyboard's day: the selected cell's day, else the selected day within the month.
    int CurrentDay() const;
    // The keyboard moves the selection `days` on (into a neighbouring month, which is then
    // shown), `months` on keeping the day (or the month's last), or to today. The selection is
    // the day's cell, shown with a focus frame, and never leaves 1900-02-01 ... 2100-12-31.
    void MoveByDays(int days);
    void MoveByMonths(int months);
    void MoveToToday();
    // Whether the selection was last moved by a key; a click or the lost focus clears it.
    bool FocusShown() const { return focusShown_; }
    void HideFocus() { focusShown_ = false; }

private:
    void Show(int year, int month);
    void SelectDate(int year, int month, int day);

    int todayYear_ = 2000, todayMonth_ = 1, todayDay_ = 1;
    int year_ = 2000, month_ = 1;
    int selectedDay_ = 1;
    int selectedRow_ = -1, selectedColumn_ = -1;
    int previousRow_ = -2, previousColumn_ = -2;
    bool focusShown_ = false;
};

enum class CellFill { kNone, kToday, kSelected };

// What one of the 42 cells shows.
struct DayCell {
    int row = 0, column = 0;
    int day = 0;  // 0: empty, nothing below is set
    GridRect rect;
    CellFill fill = CellFill::kNone;
    std::string number;  // "%d"
    std::uint32_t numberColour = kGridBlack;
    std::string word;  // first festival, else the lunar label; may be empty
    std::uint32_t wordColour = kGridBlack;
    bool moreFestivals = false;  // bitmap 261 at (left + 4, top + 8)
    bool reminder = false;       // bitmap 262, right-aligned 4 pixels inside, at top + 8
    std::vector<std::uint32_t> layers;  // the subscriptions with an event on the day: LayerMarkArea
    HolidayKind holiday = HolidayKind::kNone;  // the 休 or 班 badge
    bool focused = false;  // the selection reached by a key: a focus frame
};

// The badge of an official holiday or make-up workday: a small filled square in the cell's upper
// right corner, clear of the day number, the word and both marks, so that none of them moves.
GridRect HolidayBadgeArea(const GridRect& cell);

// The line along a cell's foot that carries the colours of its subscribed events, side by side,
// below the word, so that no text is covered.
GridRect LayerMarkArea(const GridRect& cell);

// The 42 cells of the viewed month from the festival and reminder collections as they are now.
// `selectColour` is the setting s_selectdatecolor.
std::vector<DayCell> MonthCells(const MonthViewState& state, const MonthGeometry& geometry, bool selectColour);

// The cell (0 ... 41) of `day` in the month; -1 when the month has no such day.
int CellOfDay(int year, int month, int day);
// What a screen reader says for a day: 「12月19日 星期六 农历十一月十一」, then its festivals, an
// official holiday, its reminders and 今天 on today.
std::string DayAccessibleName(int year, int month, int day, bool today);

}  // namespace rilo
