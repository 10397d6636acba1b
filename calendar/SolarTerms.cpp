#include "calendar/SolarTerms.h"

#include <cstdint>

#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"

namespace rilo {
namespace {

#include "calendar/SolarTermTable.inc"

// Minutes of each term after the year's 小寒 in the mean-year model.
const std::int32_t kSolarTermMinutes[24] = {
    0,      21208,  42467,  63836,  85337,  107014, 128867, 150921, 173149, 195551, 218072, 240693,
    263343, 285989, 308563, 331033, 353350, 375494, 397447, 419210, 440795, 462224, 483532, 504758};

// 100-nanosecond units since 1601-01-01 00:00 UTC.
constexpr std::int64_t kUnitsPerMinute = 600000000LL;
constexpr std::int64_t kBaseMinutes = 157265405LL;  // 1900-01-06 02:05 UTC
constexpr std::int64_t kUnitsPerYear = 315569259747000LL;
constexpr std::int64_t kUnitsPerDay = 864000000000LL;
constexpr std::int64_t kDays1601To1970 = -DaysFromCivil(1601, 1, 1);

struct ConstellationRange {
    int firstMonth, firstDay, lastMonth, lastDay;
};
const ConstellationRange kConstellationRanges[12] = {
    {3, 21, 4, 20},  {4, 21, 5, 21},   {5, 22, 6, 21},   {6, 22, 7, 22},
    {7, 23, 8, 23},  {8, 24, 9, 23},   {9, 24, 10, 23},  {10, 24, 11, 22},
    {11, 23, 12, 21}, {12, 22, 1, 20}, {1, 21, 2, 19},   {2, 20, 3, 20},
};

int PositiveMod(int value, int modulus) {
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

}  // namespace

int MeanModelSolarTermDay(int year, int index) {
    // Far outside this window the 64-bit instant would overflow; no calendar page goes there.
    if (index < 0 || index > 23 || year < 1 || year > 9999) return 0;
    const std::int64_t t = (kSolarTermMinutes[index] + kBaseMinutes) * kUnitsPerMinute +
                           static_cast<std::int64_t>(year - 1900) * kUnitsPerYear;
    std::int64_t days = t / kUnitsPerDay;
    if (t % kUnitsPerDay < 0) --days;
    int y, m, d;
    CivilFromDays(days - kDays1601To1970, &y, &m, &d);
    return d;
}

std::int64_t SolarTermInstant(int year, int index) {
    if (index < 0 || index > 23 || year < 1 || year > 9999) return 0;
    if (year >= kSolarTermFirstYear && year <= kSolarTermLastYear) {
        return DaysFromCivil(year, index / 2 + 1, SolarTermDay(year, index)) * 1440 +
               kSolarTermMinute[year - kSolarTermFirstYear][index];
    }
    const std::int64_t t = (kSolarTermMinutes[index] + kBaseMinutes) * kUnitsPerMinute +
                           static_cast<std::int64_t>(year - 1900) * kUnitsPerYear;
    std::int64_t minutes = t / kUnitsPerMinute;
    if (t % kUnitsPerMinute < 0) --minutes;
    return minutes - kDays1601To1970 * 1440 + 8 * 60;
}

int SolarTermMinute(int year, int index) {
    const std::int64_t t = SolarTermInstant(year, index);
    return static_cast<int>(((t % 1440) + 1440) % 1440);
}

int SolarTermDay(int year, int index) {
    if (index < 0 || index > 23) return 0;
    if (year < kSolarTermFirstYear || year > kSolarTermLastYear) {
        return MeanModelSolarTermDay(year, index);
    }
    const unsigned long long bits = kSolarTermDelta[year - kSolarTermFirstYear];
    return kSolarTermBase[index] + static_cast<int>((bits >> (2 * index)) & 3);
}

int SolarTermOfDay(int year, int month, int day) {
    if (month < 1 || month > 12) return 0;
    if (day == SolarTermDay(year, 2 * month - 2)) return 2 * month - 1;
    if (day == SolarTermDay(year, 2 * month - 1)) return 2 * month;
    return 0;
}

std::string SolarTermName(int number) {
    return (number >= 1 && number <= 24) ? SolarTermNames[number - 1] : "";
}

std::string YearStemBranch(int year) {
    return std::string(HeavenlyStems[PositiveMod(year - 4, 10)]) +
           EarthlyBranches[PositiveMod(year - 4, 12)];
}

std::string YearAnimal(int year) { return ZodiacAnimals[PositiveMod(year - 4, 12)]; }

int ConstellationIndex(int month, int day) {
    // An impossible date must not match the open end of a range (2-30, 4-31).
    if (!IsValidDate(2000, month, day)) return -1;
    for (int i = 0; i < 12; ++i) {
        const ConstellationRange& r = kConstellationRanges[i];
        if ((month == r.firstMonth && day >= r.firstDay) ||
            (month == r.lastMonth && day <= r.lastDay)) {
            return i;
        }
    }
    return -1;
}

std::string ConstellationOf(int month, int day) {
    const int i = ConstellationIndex(month, day);
    return i < 0 ? std::string() : ConstellationNames[i];
}

}  // namespace rilo
