#include "cli/RilocalViews.h"

#include <algorithm>
#include <cstdio>

#include "base/TextCodec.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"
#include "festivals/Holidays.h"

namespace rilo {
namespace {

const char* const kRed = "\x1b[31m";
const char* const kGreen = "\x1b[32m";
const char* const kMagenta = "\x1b[35m";
const char* const kInverse = "\x1b[7m";
const char* const kReset = "\x1b[0m";

// The full month: cells of eleven columns, a label of at most ten.
constexpr int kCellWidth = 11;
constexpr int kLabelWidth = 10;
// The compact form: a day takes three columns, two digits and a mark over one character and
// a space; months stand three across with one column between them.
constexpr int kCompactCell = 3;
constexpr int kCompactGap = 1;
// A row's week number and the space after it.
const char kWeekHead[] = "周 ";
constexpr int kWeekWidth = 3;

std::string Format(const char* fmt, int a, int b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, a, b);
    return buffer;
}

std::string YearNameText(int lunarYear) {
    return YearStemBranch(lunarYear) + "年(" + YearAnimal(lunarYear) + ")";
}

// The lunar years a month touches: one, or two around the new year; none before the table.
std::string LunarYearsOf(int year, int firstMonth, int lastMonth) {
    const LunarDate first = SolarToLunar(year, firstMonth, 1);
    const LunarDate last = SolarToLunar(year, lastMonth, DaysInMonth(year, lastMonth));
    std::string out;
    if (first.month != 0) out = YearNameText(first.year);
    if (last.month != 0 && last.year != first.year) out += (first.month != 0 ? " / " : "") + YearNameText(last.year);
    return out;
}

// A line being laid out: its text (GBK, with colour sequences when asked for) and its width.
// A GBK byte takes one column, so a double-byte character takes two.
class ScreenLine {
public:
    explicit ScreenLine(bool color = false) : color_(color) {}

    void Add(const std::string& gbk, const char* style = nullptr) {
        if (style != nullptr && color_ && !gbk.empty()) {
            text_ += style + gbk + kReset;
        } else {
            text_ += gbk;
        }
        width_ += static_cast<int>(gbk.size());
    }
    void Add(const ScreenLine& other) {
        text_ += other.text_;
        width_ += other.width_;
    }
    void PadTo(int width) {
        if (width_ < width) Add(std::string(width - width_, ' '));
    }
    int width() const { return width_; }
    // The text without trailing spaces, and a line end.
    std::string Finish() const {
        std::string s = text_;
        s.erase(s.find_last_not_of(' ') + 1);
        return s + "\n";
    }

private:
    bool color_;
    std::string text_;
    int width_ = 0;
};

int WeekdayOfColumn(int column, bool mondayFirst) { return mondayFirst ? (column + 1) % 7 : column; }

// The empty cells before the month's first day.
int LeadingCells(int year, int month, bool mondayFirst) {
    return (DayOfWeek(year, month, 1) + 7 - (mondayFirst ? 1 : 0)) % 7;
}

int IsoWeekOfYear(int year, int month, int day) {
    // The ISO week belongs to the year of its Thursday.
    const int fromMonday = (DayOfWeek(year, month, day) + 6) % 7;
    const std::int64_t thursday = DaysFromCivil(year, month, day) - fromMonday + 3;
    int y, m, d;
    CivilFromDays(thursday, &y, &m, &d);
    return static_cast<int>((thursday - DaysFromCivil(y, 1, 1)) / 7 + 1);
}

// A month's weeks, two lines each: the week's number when asked for, then for every column what
// `cell` writes into both lines for its day (0 before and after the month).
template <typename Cell>
std::vector<ScreenLine> WeekLines(int year, int month, const ViewOptions& view, Cell cell) {
    std::vector<ScreenLine> lines;
    const int lead = LeadingCells(year, month, view.mondayFirst);
    const int days = DaysInMonth(year, month);
    for (int row = 0; row * 7 - lead < days; ++row) {
        ScreenLine numbers(view.color), labels(view.color);
        if (view.weekNumbers) {
            numbers.Add(Format("%2d ", RowWeekNumber(year, month, std::max(1, row * 7 - lead + 1), view.mondayFirst)));
            labels.Add(std::string(kWeekWidth, ' '));
        }
        for (int column = 0; column < 7; ++column) {
            const int d = row * 7 + column - lead + 1;
            cell(d >= 1 && d <= days ? d : 0, &numbers, &labels);
        }
        lines.push_back(numbers);
        lines.push_back(labels);
    }
    return lines;
}

// What a day carries beyond its number.
struct DayLook {
    bool today = false;
    bool weekend = false;
    bool reminder = false;
    bool festival = false;  // one of the user's festivals
    int term = 0;           // the solar term falling on it
    std::string badge;      // 休, 班 or empty
    std::string label;      // the full view's label

    const char* NumberStyle() const { return today ? kInverse : weekend ? kRed : nullptr; }
    // The label in its festival's colour: the user's festival first, as the label shows it.
    const char* LabelStyle(bool labelIsTerm) const {
        if (festival && !labelIsTerm) return kMagenta;
        if (term != 0) return kGreen;
        return weekend ? kRed : nullptr;
    }
};

DayLook LookOf(int y, int m, int d, const ViewOptions& view, const DayData& data, bool withLabel) {
    DayLook look;
    look.today = view.today.year == y && view.today.month == m && view.today.day == d;
    const int weekday = DayOfWeek(y, m, d);
    look.weekend = weekday == 0 || weekday == 6;
    look.reminder = data.HasReminder(y, m, d);
    look.term = SolarTermOfDay(y, m, d);
    const std::string termName = look.term ? SolarTermName(look.term) : std::string();
    for (const FestivalItem& item : data.Festivals(y, m, d)) look.festival = look.festival || item.name != termName;
    look.badge = HolidayBadge(DayHoliday(y, m, d).kind);
    if (withLabel) look.label = data.CellLabel(y, m, d);
    return look;
}

// The compact form's one character under a day: on the first day of a lunar month the month's
// own name (正 二 … 十 冬 腊, 闰 for a leap month), else the day's last numeral, with 十 廿 卅
// for the 10th, 20th and 30th; empty outside the lunar table.
std::string CompactLunarLabel(int y, int m, int d) {
    static const char* const kMonths[12] = {"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
    static const char* const kTens[4] = {"", "十", "廿", "卅"};
    const LunarDate lunar = SolarToLunar(y, m, d);
    if (lunar.month == 0) return "";
    if (lunar.day == 1) return lunar.leap ? "闰" : kMonths[lunar.month - 1];
    if (lunar.day % 10 == 0) return kTens[lunar.day / 10];
    return ChineseNumerals[lunar.day % 10];
}

// Which marks the compact months used, for the legend below them.
struct Legend {
    bool term = false, festival = false, reminder = false, holiday = false;
};

// One month in the compact form: its lines apart, so that months side by side can line up.
struct CompactMonth {
    ScreenLine title, head;
    std::vector<ScreenLine> weeks;  // two lines a week
    ScreenLine terms;
};

int CompactWidth(const ViewOptions& view) { return (view.weekNumbers ? kWeekWidth : 0) + 7 * kCompactCell; }

CompactMonth CompactMonthOf(int year, int month, const std::string& title, const ViewOptions& view,
                            const DayData& data, Legend* legend) {
    CompactMonth block{ScreenLine(view.color), ScreenLine(view.color), {}, ScreenLine(view.color)};
    const int width = CompactWidth(view);
    block.title.Add(std::string((width - static_cast<int>(title.size())) / 2, ' ') + title);

    if (view.weekNumbers) block.head.Add(kWeekHead);
    for (int column = 0; column < 7; ++column) {
        const int weekday = WeekdayOfColumn(column, view.mondayFirst);
        block.head.Add(WeekdayShortName(weekday), weekday == 0 || weekday == 6 ? kRed : nullptr);
        block.head.Add(" ");
    }

    block.weeks = WeekLines(year, month, view, [&](int d, ScreenLine* numbers, ScreenLine* labels) {
        if (d == 0) {
            numbers->Add(std::string(kCompactCell, ' '));
            labels->Add(std::string(kCompactCell, ' '));
            return;
        }
        const DayLook look = LookOf(year, month, d, view, data, false);
        legend->reminder = legend->reminder || look.reminder;
        legend->festival = legend->festival || look.festival;
        legend->term = legend->term || look.term != 0;
        legend->holiday = legend->holiday || !look.badge.empty();
        numbers->Add(Format("%2d", d), look.NumberStyle());
        numbers->Add(look.reminder ? "*" : look.festival || look.term ? "+" : " ");
        // 休 and 班 stand where the lunar character would, as the month view's marks.
        const std::string label = look.badge.empty() ? CompactLunarLabel(year, month, d) : look.badge;
        labels->Add(label, look.LabelStyle(false));
        labels->Add(std::string(kCompactCell - label.size(), ' '));
    });

    block.terms.Add("节气");
    for (int i = 2 * month - 2; i <= 2 * month - 1; ++i) {
        block.terms.Add(Format(" %d", SolarTermDay(year, i)));
        block.terms.Add(SolarTermNames[i], kGreen);
    }
    return block;
}

// Months side by side, their weeks padded to the longest so that the terms line up.
std::string SideBySide(const std::vector<CompactMonth>& months, const ViewOptions& view) {
    std::size_t weeks = 0;
    for (const CompactMonth& m : months) weeks = std::max(weeks, m.weeks.size());
    const int width = CompactWidth(view);
    std::string out;
    for (std::size_t line = 0; line < weeks + 3; ++line) {
        ScreenLine row(view.color);
        for (std::size_t i = 0; i < months.size(); ++i) {
            row.PadTo(static_cast<int>(i) * (width + kCompactGap));
            const CompactMonth& m = months[i];
            if (line == 0) {
                row.Add(m.title);
            } else if (line == 1) {
                row.Add(m.head);
            } else if (line - 2 < m.weeks.size()) {
                row.Add(m.weeks[line - 2]);
            } else if (line == weeks + 2) {
                row.Add(m.terms);
            }
        }
        out += row.Finish();
    }
    return out;
}

std::string LegendText(const Legend& legend) {
    std::string out;
    auto add = [&out](const std::string& text) { out += (out.empty() ? "" : "  ") + text; };
    if (legend.festival) {
        add("+ 节日或节气");
    } else if (legend.term) {
        add("+ 节气");
    }
    if (legend.reminder) add("* 当天有提醒");
    if (legend.holiday) add("休 放假  班 调休上班");
    return out.empty() ? out : out + "\n";
}

}  // namespace

std::string DayData::CellLabel(int y, int m, int d) const {
    if (withDatabase_) {
        const std::vector<FestivalItem> items = GetDayFestivals(y, m, d);
        if (!items.empty()) return TruncateGbk(items.front().name, kLabelWidth);
    }
    const int term = SolarTermOfDay(y, m, d);
    return term ? SolarTermName(term) : LunarDayLabel(y, m, d);
}

int RowWeekNumber(int year, int month, int day, bool mondayFirst) {
    return mondayFirst ? IsoWeekOfYear(year, month, day) : WeekOfYear(year, month, day);
}

std::string MonthView(int year, int month, const ViewOptions& view, const DayData& data) {
    std::string out = Format("%d年%d月", year, month);
    const std::string lunarYears = LunarYearsOf(year, month, month);
    if (!lunarYears.empty()) out += "  " + lunarYears;
    out += "\n";

    ScreenLine head(view.color);
    if (view.weekNumbers) head.Add(kWeekHead);
    for (int column = 0; column < 7; ++column) {
        const int weekday = WeekdayOfColumn(column, view.mondayFirst);
        const bool weekend = weekday == 0 || weekday == 6;
        std::string cell = "   " + (weekend ? "[" + WeekdayShortName(weekday) + "]" : " " + WeekdayShortName(weekday) + " ");
        if (column < 6) cell.append(kCellWidth - cell.size(), ' ');
        head.Add(cell, weekend ? kRed : nullptr);
    }
    out += head.Finish();

    bool anyReminder = false, anyHoliday = false;
    const std::vector<ScreenLine> weeks = WeekLines(year, month, view, [&](int d, ScreenLine* numbers, ScreenLine* labels) {
        const int start = numbers->width();
        if (d != 0) {
            const DayLook look = LookOf(year, month, d, view, data, true);
            anyReminder = anyReminder || look.reminder;
            anyHoliday = anyHoliday || !look.badge.empty();
            numbers->Add("   ");
            numbers->Add(Format("%2d", d), look.NumberStyle());
            numbers->Add(look.badge + (look.reminder ? "*" : ""), look.weekend ? kRed : nullptr);
            std::string label = look.label;
            if (label.size() < 8) label = std::string((8 - label.size()) / 2, ' ') + label;
            labels->Add(" ");
            labels->Add(label, look.LabelStyle(look.term != 0 && look.label == SolarTermName(look.term)));
        }
        numbers->PadTo(start + kCellWidth);
        labels->PadTo(start + kCellWidth);
    });
    for (const ScreenLine& line : weeks) out += line.Finish();

    std::string terms;
    for (int i = 2 * month - 2; i <= 2 * month - 1; ++i) {
        terms += Format("  %d月%d日 ", month, SolarTermDay(year, i)) + SolarTermNames[i];
    }
    out += "节气" + terms + "\n";
    if (anyHoliday) out += "休 放假  班 调休上班\n";
    if (anyReminder) out += "* 当天有提醒\n";
    return out;
}

std::string YearView(int year, const ViewOptions& view, const DayData& data) {
    const int width = 3 * CompactWidth(view) + 2 * kCompactGap;
    std::string title = Format("%d年", year);
    const std::string lunarYears = LunarYearsOf(year, 1, 12);
    if (!lunarYears.empty()) title += "  " + lunarYears;
    std::string out = std::string((width - static_cast<int>(title.size())) / 2, ' ') + title + "\n";
    Legend legend;
    for (int first = 1; first <= 12; first += 3) {
        std::vector<CompactMonth> months;
        for (int m = first; m < first + 3; ++m) {
            months.push_back(CompactMonthOf(year, m, Format("%d月", m), view, data, &legend));
        }
        out += "\n" + SideBySide(months, view);
    }
    return out + LegendText(legend);
}

std::string ThreeMonthView(int year, int month, const ViewOptions& view, const DayData& data) {
    Legend legend;
    std::vector<CompactMonth> months;
    for (int step = -1; step <= 1; ++step) {
        const int index = year * 12 + month - 1 + step;
        const int y = index / 12, m = index % 12 + 1;
        months.push_back(CompactMonthOf(y, m, Format("%d年%d月", y, m), view, data, &legend));
    }
    return SideBySide(months, view) + LegendText(legend);
}

}  // namespace rilo
