#include "monthview/MonthModel.h"

#include <algorithm>

#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "festivals/Festivals.h"
#include "reminders/Scheduling.h"
#include "sync/Subscriptions.h"

namespace rilo {

namespace {

constexpr int kGridTop = 51;  // first row's top; the header line lies at 50

int MonthIndex(int year, int month) { return year * 12 + (month - 1); }

}  // namespace

MonthGeometry::MonthGeometry(int width, int height)
    : width_(width), height_(height), cw_((width - 8) / 7), rh_((height - 92) / 6), gridBottom_(6 * rh_ + 56) {}

GridRect MonthGeometry::Cell(int row, int column) const {
    GridRect r;
    r.left = 1 + column * (cw_ + 1);
    r.right = r.left + cw_;
    r.top = kGridTop + row * (rh_ + 1);
    r.bottom = r.top + rh_;
    return r;
}

GridRect MonthGeometry::NumberArea(int row, int column) const {
    GridRect r = Cell(row, column);
    r.bottom -= (2 * rh_) / 5;
    return r;
}

GridRect MonthGeometry::WordArea(int row, int column) const {
    GridRect r = Cell(row, column);
    r.top += (3 * rh_) / 5;
    return r;
}

GridRect MonthGeometry::WeekdayHeader(int weekday) const {
    const int step = width_ / 7;
    return {weekday * step, 25, (weekday + 1) * step, 49};
}

GridRect MonthGeometry::TodayLine() const { return {1, gridBottom_ + 1, width_ - 1, height_ - 1}; }

GridRect MonthGeometry::RedrawArea() const { return {0, kGridTop, width_, height_ - 35}; }

std::vector<int> MonthGeometry::HorizontalLines() const {
    std::vector<int> lines;
    for (int k = 0; k < 5; ++k) lines.push_back(kGridTop + rh_ + k * (rh_ + 1));
    return lines;
}

std::vector<int> MonthGeometry::VerticalLines() const {
    std::vector<int> lines;
    for (int k = 0; k < 6; ++k) lines.push_back((cw_ + 1) * (k + 1));
    return lines;
}

bool MonthGeometry::ClickedCell(int x, int y, int* row, int* column) const {
    if (y < 52 || y >= gridBottom_) return false;
    int c = 0;
    for (int i = 1; i <= 7; ++i) {
        if (x < i * (cw_ + 1)) {
            c = i - 1;
            break;
        }
    }
    int r = 5;
    for (int n = 1; n <= 6; ++n) {
        if (y - 50 < n * (rh_ + 1)) {
            r = n - 1;
            break;
        }
    }
    *row = r;
    *column = c;
    return true;
}

int CellDay(int year, int month, int index) {
    if (index < 0 || index >= kGridCells) return 0;
    const int first = DayOfWeek(year, month, 1);
    const int day = index - first + 1;
    return index >= first && day <= DaysInMonth(year, month) ? day : 0;
}

int DayAt(const MonthGeometry& geometry, int year, int month, int x, int y) {
    if (y <= kGridTop || y >= geometry.gridBottom()) return 0;
    for (int k = 0; k < kGridCells; ++k) {
        const int day = CellDay(year, month, k);
        if (day != 0 && geometry.Cell(k / 7, k % 7).Contains(x, y)) return day;
    }
    return 0;
}

void MonthViewState::Show(int year, int month) {
    int index = MonthIndex(year, month);
    index = std::max(index, MonthIndex(kGridFirstYear, kGridFirstMonth));
    index = std::min(index, MonthIndex(kGridLastYear, kGridLastMonth));
    year_ = index / 12;
    month_ = index % 12 + 1;
}

void MonthViewState::RefreshToday(int year, int month, int day) {
    todayYear_ = year;
    todayMonth_ = month;
    todayDay_ = day;
    Show(year, month);
    selectedDay_ = day;
    selectedRow_ = selectedColumn_ = -1;
    previousRow_ = previousColumn_ = -2;
}

// A step from the range's edge stays at the edge: a year back from March 1900 shows February.
void MonthViewState::PreviousYear() {
    if (year_ > kGridFirstYear) Show(year_ - 1, month_);
    selectedDay_ = 1;
}

void MonthViewState::PreviousMonth() {
    Show(month_ == 1 ? year_ - 1 : year_, month_ == 1 ? 12 : month_ - 1);
    selectedDay_ = 1;
}

void MonthViewState::NextMonth() {
    Show(month_ == 12 ? year_ + 1 : year_, month_ == 12 ? 1 : month_ + 1);
    selectedDay_ = 1;
}

void MonthViewState::NextYear() {
    if (year_ < kGridLastYear) Show(year_ + 1, month_);
    selectedDay_ = 1;
}

void MonthViewState::ChooseYear(int year) {
    Show(year, month_);
    selectedDay_ = 1;
}

void MonthViewState::ChooseMonth(int month) {
    Show(year_, month);
    selectedDay_ = 1;
}

bool MonthViewState::GoToToday() {
    if (ShowsTodaysMonth()) return false;
    Show(todayYear_, todayMonth_);
    selectedDay_ = todayDay_;
    return true;
}

void MonthViewState::Click(int row, int column) {
    focusShown_ = false;
    previousRow_ = selectedRow_;
    previousColumn_ = selectedColumn_;
    selectedRow_ = row;
    selectedColumn_ = column;
}

void MonthViewState::NoteSelectedDay() {
    if (selectedRow_ < 0 || selectedColumn_ < 0) return;
    if (const int day = CellDay(year_, month_, selectedRow_ * 7 + selectedColumn_)) selectedDay_ = day;
}

int MonthViewState::CurrentDay() const {
    if (selectedRow_ >= 0 && selectedColumn_ >= 0) {
        if (const int day = CellDay(year_, month_, selectedRow_ * 7 + selectedColumn_)) return day;
    }
    return std::clamp(selectedDay_, 1, DaysInMonth(year_, month_));
}

void MonthViewState::SelectDate(int year, int month, int day) {
    const std::int64_t first = DaysFromCivil(kGridFirstYear, kGridFirstMonth, 1);
    const std::int64_t last = DaysFromCivil(kGridLastYear, kGridLastMonth, DaysInMonth(kGridLastYear, kGridLastMonth));
    const std::int64_t wanted = std::clamp(DaysFromCivil(year, month, day), first, last);
    CivilFromDays(wanted, &year, &month, &day);
    Show(year, month);
    const int cell = CellOfDay(year_, month_, day);
    previousRow_ = selectedRow_;
    previousColumn_ = selectedColumn_;
    selectedRow_ = cell / 7;
    selectedColumn_ = cell % 7;
    selectedDay_ = day;
    focusShown_ = true;
}

void MonthViewState::MoveByDays(int days) {
    const std::int64_t from = DaysFromCivil(year_, month_, CurrentDay()) + days;
    int year = 0, month = 0, day = 0;
    CivilFromDays(from, &year, &month, &day);
    SelectDate(year, month, day);
}

void MonthViewState::MoveByMonths(int months) {
    int index = MonthIndex(year_, month_) + months;
    index = std::max(index, MonthIndex(kGridFirstYear, kGridFirstMonth));
    index = std::min(index, MonthIndex(kGridLastYear, kGridLastMonth));
    const int year = index / 12;
    const int month = index % 12 + 1;
    SelectDate(year, month, std::min(CurrentDay(), DaysInMonth(year, month)));
}

void MonthViewState::MoveToToday() { SelectDate(todayYear_, todayMonth_, todayDay_); }

int CellOfDay(int year, int month, int day) {
    if (day < 1 || day > DaysInMonth(year, month)) return -1;
    return DayOfWeek(year, month, 1) + day - 1;
}

std::string DayAccessibleName(int year, int month, int day, bool today) {
    std::string name = std::to_string(month) + "月" + std::to_string(day) + "日 " + WeekdayName(DayOfWeek(year, month, day));
    if (InLunarRange(year, month, day)) {
        const LunarDate lunar = SolarToLunar(year, month, day);
        name += " 农历";
        if (lunar.leap) name += "闰";
        name += LunarMonthName(lunar.month) + LunarDayName(lunar.day);
    }
    for (const FestivalItem& item : GetDayFestivals(year, month, day)) name += " " + item.name;
    const HolidayDay holiday = DayHoliday(year, month, day);
    if (holiday.kind != HolidayKind::kNone) {
        name += std::string(" ") + HolidayBadge(holiday.kind);
        if (!holiday.name.empty()) name += " " + holiday.name;
    }
    for (const DayReminderEntry& entry : DayReminders(year, month, day)) {
        name += " 提醒 " + ReminderTimeText(entry.time, 1) + " " + entry.subject;
    }
    for (const LayerEntry& entry : Subscriptions().Day(year, month, day)) {
        name += " " + entry.subscriptionName + " " + entry.subject;
    }
    if (today) name += " 今天";
    return name;
}

std::vector<DayCell> MonthCells(const MonthViewState& state, const MonthGeometry& geometry, bool selectColour) {
    std::vector<DayCell> cells(kGridCells);
    const bool todaysMonth = state.ShowsTodaysMonth();
    for (int k = 0; k < kGridCells; ++k) {
        DayCell& cell = cells[k];
        cell.row = k / 7;
        cell.column = k % 7;
        cell.rect = geometry.Cell(cell.row, cell.column);
        cell.day = CellDay(state.year(), state.month(), k);
        if (cell.day == 0) continue;

        const bool selected = cell.row == state.selectedRow() && cell.column == state.selectedColumn();
        if (todaysMonth && cell.day == state.todayDay()) {
            cell.fill = CellFill::kToday;
        } else if (selectColour && selected) {
            cell.fill = CellFill::kSelected;
        }
        cell.number = std::to_string(cell.day);
        cell.numberColour = cell.column == 0 || cell.column == 6 ? kGridRed : kGridBlack;

        std::string label;
        const std::vector<FestivalItem> festivals = GetDayFestivals(state.year(), state.month(), cell.day, &label);
        cell.moreFestivals = festivals.size() > 1;
        if (!festivals.empty()) {
            cell.word = festivals.front().name;
            cell.wordColour = festivals.front().colour;
        } else {
            cell.word = label;
            cell.wordColour = kGridBlack;
        }
        cell.reminder = HasReminderOnDay(state.year(), state.month(), cell.day);
        cell.layers = Subscriptions().DayColours(state.year(), state.month(), cell.day);
        cell.holiday = DayHoliday(state.year(), state.month(), cell.day).kind;
        cell.focused = state.FocusShown() && selected;
    }
    return cells;
}

GridRect LayerMarkArea(const GridRect& cell) {
    return GridRect{cell.left + 3, cell.bottom - 4, cell.right - 3, cell.bottom - 1};
}

GridRect HolidayBadgeArea(const GridRect& cell) {
    // Right of the day number, below the reminder mark (top + 8, 9 pixels high), above the word.
    constexpr int kSide = 13;
    constexpr int kTop = 17;
    return GridRect{cell.right - kSide - 1, cell.top + kTop, cell.right - 1, cell.top + kTop + kSide};
}

}  // namespace rilo
