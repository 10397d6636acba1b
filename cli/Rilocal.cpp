#include "cli/Rilocal.h"

#include <cstdio>
#include <cstdlib>

#include "base/TextCodec.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"

namespace rilo {
namespace {

const char kUsage[] =
    "usage: rilocal [YEAR MONTH] | rilocal day YYYY-MM-DD | rilocal dump FROM TO";

// Cells are padded by GBK byte count, which is also the display width (a double-byte
// character takes two columns), so the grid is built in GBK and converted once at the end.
constexpr int kCellWidth = 11;

const char* const kRed = "\x1b[31m";
const char* const kInverse = "\x1b[7m";
const char* const kReset = "\x1b[0m";

CliResult Fail(const std::string& message) {
    CliResult r;
    r.exitCode = 2;
    r.err = "rilocal: " + message + "\n" + kUsage + "\n";
    return r;
}

bool ParseNumber(const std::string& text, int minDigits, int maxDigits, int* value) {
    if (static_cast<int>(text.size()) < minDigits || static_cast<int>(text.size()) > maxDigits) {
        return false;
    }
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

std::string Pad(const std::string& gbk, int width) {
    std::string s = gbk;
    if (static_cast<int>(s.size()) < width) s.append(width - s.size(), ' ');
    return s;
}

std::string Format(const char* fmt, int a, int b = 0, int c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

std::string YearNameText(int lunarYear) {
    return YearStemBranch(lunarYear) + "年(" + YearAnimal(lunarYear) + ")";
}

// The lunar label of a cell: the solar term where one falls, else the lunar day label.
std::string CellLabel(int y, int m, int d) {
    const int term = SolarTermOfDay(y, m, d);
    return term ? SolarTermName(term) : LunarDayLabel(y, m, d);
}

std::string MonthGrid(int year, int month, const CliOptions& options) {
    std::string out = Format("%d年%d月", year, month);
    // A month around the new year belongs to two lunar years.
    const LunarDate first = SolarToLunar(year, month, 1);
    const LunarDate last = SolarToLunar(year, month, DaysInMonth(year, month));
    if (first.month != 0) out += "  " + YearNameText(first.year);
    if (last.month != 0 && last.year != first.year) {
        out += (first.month != 0 ? " / " : "  ") + YearNameText(last.year);
    }
    out += "\n";

    for (int w = 0; w < 7; ++w) {
        const bool weekend = w == 0 || w == 6;
        std::string head = weekend ? "[" + WeekdayShortName(w) + "]" : " " + WeekdayShortName(w) + " ";
        head = Pad("   " + head, kCellWidth);
        if (weekend && options.color) head = kRed + head + kReset;
        out += w < 6 ? head : head.substr(0, head.find_last_not_of(' ') + 1);
    }
    out += "\n";

    const int lead = DayOfWeek(year, month, 1);
    const int days = DaysInMonth(year, month);
    for (int row = 0; row * 7 - lead < days; ++row) {
        std::string numbers, labels;
        for (int col = 0; col < 7; ++col) {
            const int d = row * 7 + col - lead + 1;
            std::string number, label;
            if (d >= 1 && d <= days) {
                number = Format("%5d", d);
                label = CellLabel(year, month, d);
                if (label.size() < 8) label = std::string((8 - label.size()) / 2, ' ') + label;
                label = " " + label;
            }
            number = Pad(number, kCellWidth);
            label = Pad(label, kCellWidth);
            if (d >= 1 && d <= days && options.color) {
                const bool today = options.today.year == year && options.today.month == month &&
                                   options.today.day == d;
                const bool weekend = col == 0 || col == 6;
                if (today) number = std::string(kInverse) + number.substr(0, 5) + kReset + number.substr(5);
                if (weekend) {
                    number = kRed + number + kReset;
                    label = kRed + label + kReset;
                }
            }
            numbers += number;
            labels += label;
        }
        auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
        out += trim(numbers) + "\n" + trim(labels) + "\n";
    }

    std::string terms;
    for (int i = 2 * month - 2; i <= 2 * month - 1; ++i) {
        terms += Format("  %d月%d日 ", month, SolarTermDay(year, i)) + SolarTermNames[i];
    }
    out += "节气" + terms + "\n";
    return out;
}

std::string DayFacts(const CliDate& date) {
    const LunarDate lunar = SolarToLunar(date.year, date.month, date.day);
    const int term = SolarTermOfDay(date.year, date.month, date.day);
    std::string out;
    out += "公历  " + Format("%d年%d月%d日 ", date.year, date.month, date.day) +
           WeekdayName(DayOfWeek(date.year, date.month, date.day)) + "\n";
    out += "周数  " + Format("第%d周", WeekOfYear(date.year, date.month, date.day)) + "\n";
    out += "农历  " + Format("%d年", lunar.year) + LunarDateText(lunar.month, lunar.day, lunar.leap, true) +
           "\n";
    out += "年份  " + YearStemBranch(lunar.year) + "年  " + YearAnimal(lunar.year) + "年\n";
    out += "星座  " + ConstellationOf(date.month, date.day) + "\n";
    out += "节气  " + (term ? SolarTermName(term) : std::string("无")) + "\n";
    return out;
}

std::string DumpLine(std::int64_t days) {
    int y, m, d;
    CivilFromDays(days, &y, &m, &d);
    const LunarDate lunar = SolarToLunar(y, m, d);
    char head[96];
    std::snprintf(head, sizeof head, "%04d-%02d-%02d\t%d\t%d\t%d\t%d\t", y, m, d, lunar.year,
                  lunar.month, lunar.day, lunar.leap);
    std::string line = head;
    line += LunarDayLabel(y, m, d);
    line += Format("\t%d\t", SolarTermOfDay(y, m, d));
    line += YearStemBranch(lunar.year) + "\t" + YearAnimal(lunar.year) + "\t" +
            ConstellationOf(m, d) + Format("\t%d\n", WeekOfYear(y, m, d));
    return line;
}

bool RangeDate(const std::string& text, CliDate* date, std::string* error) {
    if (!ParseIsoDate(text, date)) {
        *error = "malformed date '" + text + "' (expected YYYY-MM-DD)";
        return false;
    }
    if (!InLunarRange(date->year, date->month, date->day)) {
        *error = "date " + text + " is outside 1900-01-31 ... 2101-01-28";
        return false;
    }
    return true;
}

}  // namespace

bool ParseIsoDate(const std::string& text, CliDate* date) {
    const std::size_t a = text.find('-');
    const std::size_t b = a == std::string::npos ? a : text.find('-', a + 1);
    if (b == std::string::npos) return false;
    CliDate d;
    if (!ParseNumber(text.substr(0, a), 4, 4, &d.year) ||
        !ParseNumber(text.substr(a + 1, b - a - 1), 1, 2, &d.month) ||
        !ParseNumber(text.substr(b + 1), 1, 2, &d.day) || !IsValidDate(d.year, d.month, d.day)) {
        return false;
    }
    *date = d;
    return true;
}

CliResult RunRilocal(const std::vector<std::string>& args, const CliOptions& options) {
    std::size_t i = 0;
    // Options before the command; a database option arrives with the data store.
    while (i < args.size() && args[i].size() > 1 && args[i][0] == '-' &&
           !(args[i][1] >= '0' && args[i][1] <= '9')) {
        if (args[i] == "-h" || args[i] == "--help") {
            CliResult r;
            r.out = std::string(kUsage) + "\n";
            return r;
        }
        return Fail("unknown option '" + args[i] + "'");
    }
    const std::vector<std::string> rest(args.begin() + i, args.end());

    CliResult r;
    int number = 0;
    if (rest.empty() || ParseNumber(rest[0], 1, 4, &number)) {
        int year = options.today.year, month = options.today.month;
        if (!rest.empty()) {
            if (rest.size() != 2) return Fail("expected a year and a month: rilocal YEAR MONTH");
            year = number;
            if (!ParseNumber(rest[1], 1, 2, &month)) return Fail("malformed month '" + rest[1] + "'");
            if (month < 1 || month > 12) return Fail("month " + rest[1] + " is not 1 ... 12");
            if (year < kLunarFirstYear || year > kLunarLastYear) {
                return Fail("year " + rest[0] + " is outside 1900 ... 2100");
            }
        } else if (year < kLunarFirstYear || year > kLunarLastYear) {
            return Fail("today lies outside 1900 ... 2100; give a year and a month");
        }
        r.out = GbkToUtf8(MonthGrid(year, month, options));
        return r;
    }

    const std::string& command = rest[0];
    std::string error;
    if (command == "day") {
        if (rest.size() != 2) return Fail("'day' takes one date");
        CliDate date;
        if (!RangeDate(rest[1], &date, &error)) return Fail(error);
        r.out = GbkToUtf8(DayFacts(date));
        return r;
    }
    if (command == "dump") {
        if (rest.size() != 3) return Fail("'dump' takes two dates, FROM and TO");
        CliDate from, to;
        if (!RangeDate(rest[1], &from, &error) || !RangeDate(rest[2], &to, &error)) return Fail(error);
        const std::int64_t first = DaysFromCivil(from.year, from.month, from.day);
        const std::int64_t last = DaysFromCivil(to.year, to.month, to.day);
        if (first > last) return Fail("FROM " + rest[1] + " is after TO " + rest[2]);
        std::string gbk = "date\tlunar_year\tlunar_month\tlunar_day\tleap\tlabel\tterm\tyear_name\tanimal"
                          "\tconstellation\tweek\n";
        gbk.reserve(static_cast<std::size_t>(last - first + 1) * 64);
        for (std::int64_t n = first; n <= last; ++n) gbk += DumpLine(n);
        r.out = GbkToUtf8(gbk);
        return r;
    }
    return Fail("unknown command '" + command + "'");
}

}  // namespace rilo
