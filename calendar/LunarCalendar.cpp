#include "calendar/LunarCalendar.h"

namespace rilo {
namespace {

// One word per lunar year 1900-2100. Bits 15..4: regular months 1..12 (set = 30 days);
// bits 3..0: the leap month, 0 for none, 0xF for none while marking that the previous
// year's leap month has 30 days.
// 1906, 1914, 2089 and 2097 follow the published calendar (a 29/30-day pair swapped in each).
constexpr std::uint32_t kLunarYearInfo[201] = {
    0x4BD8, 0x4AE0, 0xA570, 0x54D5, 0xD260, 0xD950, 0x6554, 0x56AF, 0x9AD0, 0x55D2,  // 1900
    0x4AE0, 0xA5B6, 0xA4D0, 0xD250, 0xD255, 0xB54F, 0xD6A0, 0xADA2, 0x95B0, 0x4977,  // 1910
    0x497F, 0xA4B0, 0xB4B5, 0x6A50, 0x6D40, 0xAB54, 0x2B6F, 0x9570, 0x52F2, 0x4970,  // 1920
    0x6566, 0xD4A0, 0xEA50, 0x6A95, 0x5ADF, 0x2B60, 0x86E3, 0x92EF, 0xC8D7, 0xC95F,  // 1930
    0xD4A0, 0xD8A6, 0xB55F, 0x56A0, 0xA5B4, 0x25DF, 0x92D0, 0xD2B2, 0xA950, 0xB557,  // 1940
    0x6CA0, 0xB550, 0x5355, 0x4DAF, 0xA5B0, 0x4573, 0x52BF, 0xA9A8, 0xE950, 0x6AA0,  // 1950
    0xAEA6, 0xAB50, 0x4B60, 0xAAE4, 0xA570, 0x5260, 0xF263, 0xD950, 0x5B57, 0x56A0,  // 1960
    0x96D0, 0x4DD5, 0x4AD0, 0xA4D0, 0xD4D4, 0xD250, 0xD558, 0xB540, 0xB6A0, 0x95A6,  // 1970
    0x95BF, 0x49B0, 0xA974, 0xA4B0, 0xB27A, 0x6A50, 0x6D40, 0xAF46, 0xAB60, 0x9570,  // 1980
    0x4AF5, 0x4970, 0x64B0, 0x74A3, 0xEA50, 0x6B58, 0x5AC0, 0xAB60, 0x96D5, 0x92E0,  // 1990
    0xC960, 0xD954, 0xD4A0, 0xDA50, 0x7552, 0x56A0, 0xABB7, 0x25D0, 0x92D0, 0xCAB5,  // 2000
    0xA950, 0xB4A0, 0xBAA4, 0xAD50, 0x55D9, 0x4BA0, 0xA5B0, 0x5176, 0x52BF, 0xA930,  // 2010
    0x7954, 0x6AA0, 0xAD50, 0x5B52, 0x4B60, 0xA6E6, 0xA4E0, 0xD260, 0xEA65, 0xD530,  // 2020
    0x5AA0, 0x76A3, 0x96D0, 0x4AFB, 0x4AD0, 0xA4D0, 0xD0B6, 0xD25F, 0xD520, 0xDD45,  // 2030
    0xB5A0, 0x56D0, 0x55B2, 0x49B0, 0xA577, 0xA4B0, 0xAA50, 0xB255, 0x6D2F, 0xADA0,  // 2040
    0x4B63, 0x937F, 0x49F8, 0x4970, 0x64B0, 0x68A6, 0xEA5F, 0x6B20, 0xA6C4, 0xAAEF,  // 2050
    0x92E0, 0xD2E3, 0xC960, 0xD557, 0xD4A0, 0xDA50, 0x5D55, 0x56A0, 0xA6D0, 0x55D4,  // 2060
    0x52D0, 0xA9B8, 0xA950, 0xB4A0, 0xB6A6, 0xAD50, 0x55A0, 0xABA4, 0xA5B0, 0x52B0,  // 2070
    0xB273, 0x6930, 0x7337, 0x6AA0, 0xAD50, 0x4B55, 0x4B6F, 0xA570, 0x54E4, 0xD160,  // 2080
    0xE968, 0xD520, 0xDAA0, 0x6AA6, 0x56DF, 0x4AE0, 0xA9D4, 0xA2D0, 0xD150, 0xF252,  // 2090
    0xD520,                                                                          // 2100
};

constexpr bool InTable(int lunarYear) { return lunarYear >= kLunarFirstYear && lunarYear <= kLunarLastYear; }

constexpr std::uint32_t Info(int lunarYear) { return kLunarYearInfo[lunarYear - kLunarFirstYear]; }

const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The table's anchor, lunar 1900-1-1, and its last day, lunar 2100-12-29.
constexpr std::int64_t kFirstDay = DaysFromCivil(1900, 1, 31);
constexpr std::int64_t kLastDay = DaysFromCivil(2101, 1, 28);

// Unchecked readings of a year's word, for years inside the table.
constexpr int LeapMonthOf(int lunarYear) {
    const int nibble = static_cast<int>(Info(lunarYear) & 0xF);
    return nibble == 0xF ? 0 : nibble;
}

constexpr int LeapDaysOf(int lunarYear) {
    if (LeapMonthOf(lunarYear) == 0) return 0;
    // The size of a leap month is kept in the following year's word.
    return InTable(lunarYear + 1) && (Info(lunarYear + 1) & 0xF) == 0xF ? 30 : 29;
}

constexpr int MonthDaysOf(int lunarYear, int month) {
    return (Info(lunarYear) & (0x10000u >> month)) ? 30 : 29;
}

constexpr int YearDaysOf(int lunarYear) {
    // 29 days for each of the twelve regular months, one more for each long one (bits 15..4).
    int days = 348;
    for (std::uint32_t longMonths = Info(lunarYear) & 0xFFF0; longMonths; longMonths &= longMonths - 1) ++days;
    return days + LeapDaysOf(lunarYear);
}

// The day number of every lunar new year, worked out by the compiler from the table above, so
// that a conversion finds its year at once instead of summing the years before it.
struct YearStarts {
    std::int64_t day[kLunarLastYear - kLunarFirstYear + 2] = {};  // the last: one past the table
};

constexpr YearStarts MakeYearStarts() {
    YearStarts starts;
    starts.day[0] = kFirstDay;
    for (int y = kLunarFirstYear; y <= kLunarLastYear; ++y) {
        starts.day[y - kLunarFirstYear + 1] = starts.day[y - kLunarFirstYear] + YearDaysOf(y);
    }
    return starts;
}

constexpr YearStarts kYearStarts = MakeYearStarts();
static_assert(kYearStarts.day[kLunarLastYear - kLunarFirstYear + 1] == kLastDay + 1,
              "the year table must end on 2101-01-28");

}  // namespace

int LunarLeapMonth(int lunarYear) { return InTable(lunarYear) ? LeapMonthOf(lunarYear) : 0; }

int LunarLeapDays(int lunarYear) { return InTable(lunarYear) ? LeapDaysOf(lunarYear) : 0; }

int LunarMonthDays(int lunarYear, int month) {
    if (!InTable(lunarYear) || month < 1 || month > 12) return 0;
    return MonthDaysOf(lunarYear, month);
}

int LunarYearDays(int lunarYear) { return InTable(lunarYear) ? YearDaysOf(lunarYear) : 0; }

bool InLunarRange(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) return false;
    const std::int64_t n = DaysFromCivil(year, month, day);
    return n >= kFirstDay && n <= kLastDay;
}

int SolarToLunar(int year, int month, int day, int* lunarYear, int* lunarMonth, int* lunarDay,
                 int* leap) {
    *lunarYear = *lunarMonth = *lunarDay = *leap = 0;
    if (!InLunarRange(year, month, day)) return 0;

    // A lunar year begins between January 21 and February 20 of the Gregorian year of its number.
    const std::int64_t n = DaysFromCivil(year, month, day);
    int y = year < kLunarLastYear ? year : kLunarLastYear;
    if (n < kYearStarts.day[y - kLunarFirstYear]) --y;
    int offset = static_cast<int>(n - kYearStarts.day[y - kLunarFirstYear]);

    // The leap month follows the regular month of its number.
    const int leapMonth = LeapMonthOf(y);
    for (int m = 1; m <= 12; ++m) {
        for (int inLeap = 0; inLeap <= (m == leapMonth ? 1 : 0); ++inLeap) {
            const int length = inLeap ? LeapDaysOf(y) : MonthDaysOf(y, m);
            if (offset < length) {
                *lunarYear = y;
                *lunarMonth = m;
                *lunarDay = offset + 1;
                *leap = inLeap;
                return 1;
            }
            offset -= length;
        }
    }
    return 0;  // not reached: the year's months add up to its length
}

LunarDate SolarToLunar(int year, int month, int day) {
    LunarDate d;
    SolarToLunar(year, month, day, &d.year, &d.month, &d.day, &d.leap);
    return d;
}

int LunarToSolar(int lunarYear, int month, int day, int leap, int* year, int* gregorianMonth,
                 int* gregorianDay) {
    *year = *gregorianMonth = *gregorianDay = 0;
    if (!InTable(lunarYear) || month < 1 || month > 12 || day < 1) return 0;
    const int leapMonth = LeapMonthOf(lunarYear);
    if (leap && month != leapMonth) return 0;
    if (day > (leap ? LeapDaysOf(lunarYear) : MonthDaysOf(lunarYear, month))) return 0;
    std::int64_t n = kYearStarts.day[lunarYear - kLunarFirstYear];
    for (int m = 1; m < month; ++m) n += MonthDaysOf(lunarYear, m) + (m == leapMonth ? LeapDaysOf(lunarYear) : 0);
    if (leap) n += MonthDaysOf(lunarYear, month);  // the leap month follows the regular one
    CivilFromDays(n + day - 1, year, gregorianMonth, gregorianDay);
    return 1;
}

int LunarAnniversary(int lunarYear, int month, int day, int leap, int* year, int* gregorianMonth,
                     int* gregorianDay) {
    *year = *gregorianMonth = *gregorianDay = 0;
    if (!InTable(lunarYear) || month < 1 || month > 12 || day < 1) return 0;
    const int inLeap = leap && LeapMonthOf(lunarYear) == month ? 1 : 0;
    const int length = inLeap ? LeapDaysOf(lunarYear) : MonthDaysOf(lunarYear, month);
    return LunarToSolar(lunarYear, month, day < length ? day : length, inLeap, year, gregorianMonth,
                        gregorianDay);
}

int IsLeapYear(int year) {
    return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    return kMonthDays[month - 1] + (month == 2 ? IsLeapYear(year) : 0);
}

bool IsValidDate(int year, int month, int day) {
    return day >= 1 && day <= DaysInMonth(year, month);
}

int DayOfWeek(int year, int month, int day) {
    static const int kOffsets[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
    if (month < 1 || month > 12) return 0;
    const int p = year - 1;
    const int c = (IsLeapYear(year) && month > 2) ? 1 : 0;
    const int w = (p % 7 + p / 4 - p / 100 + p / 400 + kOffsets[month - 1] + day + c) % 7;
    return w < 0 ? w + 7 : w;
}

int WeekdayOrdinal(int /*year*/, int /*month*/, int day) { return (day - 1) / 7 + 1; }

int DayOfYear(int year, int month, int day) {
    int n = day;
    for (int m = 1; m < month && m <= 12; ++m) n += DaysInMonth(year, m);
    return n;
}

int WeekOfYear(int year, int month, int day) {
    // Weeks start on Sunday; week 1 is the possibly partial week holding January 1.
    const int w1 = DayOfWeek(year, 1, 1) + 1;  // 1 = Sunday ... 7 = Saturday
    const int n = DayOfYear(year, month, day);
    return (n + w1 - 2) / 7 + 1;
}

void CivilFromDays(std::int64_t days, int* year, int* month, int* day) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    *month = m;
    *day = d;
}

}  // namespace rilo
