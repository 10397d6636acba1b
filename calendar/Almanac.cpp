#include "calendar/Almanac.h"

#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"

namespace rilo {
namespace {

constexpr int Mod(std::int64_t value, int modulus) {
    const int r = static_cast<int>(value % modulus);
    return r < 0 ? r + modulus : r;
}

// 1949-10-01 was a 甲子 day and the day of the mansion 氐 (a Saturday: 房 is a Sunday
// mansion, and the 甲子 days of the seven 元 fall on 虚 奎 毕 鬼 翼 氐 箕).
constexpr std::int64_t kJiaZiDay = DaysFromCivil(1949, 10, 1);
constexpr int kMansionOfJiaZiDay = 2;

constexpr int kLiChun = 2, kXiaZhi = 11, kLiQiu = 14, kDongZhi = 23;

// A day's almanac reads the terms of its year and of the year before; the dump and the month
// views ask for day after day of one year, so the last two years' instants are kept.
struct TermYears {
    int year = 0;  // instants[1] holds `year`, instants[0] the year before; 0 = empty
    std::int64_t instants[2][24];
    std::int64_t days[2][24];  // the day numbers of those instants
};
thread_local TermYears termYears;

const TermYears& TermsOf(int year) {
    TermYears& c = termYears;
    if (c.year == 0 || (year != c.year && year != c.year - 1)) {
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < 24; ++i) {
                const std::int64_t t = SolarTermInstant(year - 1 + k, i);
                c.instants[k][i] = t;
                c.days[k][i] = t >= 0 ? t / 1440 : -((-t + 1439) / 1440);
            }
        }
        c.year = year;
    }
    return c;
}

std::int64_t Instant(int year, int index) {
    const TermYears& c = TermsOf(year);
    return c.instants[year - c.year + 1][index];
}

std::int64_t TermDayNumber(int year, int index) {
    const TermYears& c = TermsOf(year);
    return c.days[year - c.year + 1][index];
}

// The 节 in force at local minute `t` of Gregorian month `month` of `year`: its term index
// (even, 0 = 小寒 ... 22 = 大雪) and the year it belongs to.
void JieAt(int year, int month, std::int64_t t, int* index, int* termYear) {
    *index = 2 * (month - 1);
    *termYear = year;
    if (t >= Instant(year, *index)) return;
    if (month == 1) {
        *index = 22;
        *termYear = year - 1;
    } else {
        *index -= 2;
    }
}

int MonthPillarAtMinute(int year, int month, std::int64_t t) {
    int index, termYear;
    JieAt(year, month, t, &index, &termYear);
    const int branch = (index / 2 + 1) % 12;
    // 寅 opens the 立春 year; 丑 (from 小寒) still belongs to the year before.
    const int order = Mod(branch - 2, 12);
    const int liChunYear = (branch == 1) ? termYear - 1 : termYear;
    const int stem = (Mod(liChunYear - 4, 10) * 2 + 2 + order) % 10;
    return PillarOf(stem, branch);
}

int YearPillarAtMinute(int year, std::int64_t t) {
    const int liChunYear = t >= Instant(year, kLiChun) ? year : year - 1;
    return Mod(liChunYear - 4, 60);
}

// 日家九星: from the 甲子 day nearest 冬至 the stars ascend from 一白, from the 甲子 day
// nearest 夏至 they descend from 九紫.
int NineStarOf(int year, std::int64_t n) {
    auto nearestJiaZi = [](std::int64_t day) {
        const int after = Mod(kJiaZiDay - day, 60);
        return after <= 30 ? day + after : day + after - 60;
    };
    const std::int64_t starts[4] = {nearestJiaZi(TermDayNumber(year - 1, kXiaZhi)),
                                    nearestJiaZi(TermDayNumber(year - 1, kDongZhi)),
                                    nearestJiaZi(TermDayNumber(year, kXiaZhi)),
                                    nearestJiaZi(TermDayNumber(year, kDongZhi))};
    int i = 3;
    while (i > 0 && starts[i] > n) --i;
    const int step = Mod(n - starts[i], 9);
    return (i % 2 == 0) ? 9 - step : 1 + step;
}

// Lucky directions by the day's stem.
const unsigned char kXiDirection[10] = {1, 7, 5, 4, 3, 1, 7, 5, 4, 3};
const unsigned char kFuDirection[10] = {0, 5, 7, 3, 1, 0, 5, 7, 3, 1};
const unsigned char kCaiDirection[10] = {1, 1, 5, 5, 0, 0, 2, 2, 4, 4};
// 天乙贵人 by day: the branch of the one who rules the day and the one who rules the night.
// Of the two rhymes (甲戊庚牛羊 and 甲戊兼牛羊 ... 庚辛逢马虎) the almanacs mostly follow the
// second, which gives 庚 the horse and the tiger.
const unsigned char kYangGuiBranch[10] = {7, 8, 9, 11, 1, 0, 6, 2, 3, 5};
const unsigned char kYinGuiBranch[10] = {1, 0, 11, 9, 7, 8, 2, 6, 5, 3};
// Direction of a branch: 子 正北, 丑寅 东北, 卯 正东, 辰巳 东南, 午 正南, 未申 西南, 酉 正西, 戌亥 西北.
const unsigned char kBranchDirection[12] = {0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7};

}  // namespace

int YearPillarAt(int year, int month, int day, int minuteOfDay) {
    return YearPillarAtMinute(year, DaysFromCivil(year, month, day) * 1440 + minuteOfDay);
}

int MonthPillarAt(int year, int month, int day, int minuteOfDay) {
    return MonthPillarAtMinute(year, month, DaysFromCivil(year, month, day) * 1440 + minuteOfDay);
}

int DayPillar(int year, int month, int day) { return Mod(DaysFromCivil(year, month, day) - kJiaZiDay, 60); }

int HourPillar(int year, int month, int day, int hour) {
    const int branch = ((hour + 1) / 2) % 12;
    const int dayPillar = DayPillar(year, month, day) + (hour >= 23 ? 1 : 0);
    return (dayPillar * 12 + branch) % 60;
}

AlmanacDay AlmanacOf(int year, int month, int day) {
    AlmanacDay a;
    const std::int64_t n = DaysFromCivil(year, month, day);
    const std::int64_t noon = n * 1440 + 12 * 60;
    a.yearPillar = YearPillarAtMinute(year, noon);
    a.monthPillar = MonthPillarAtMinute(year, month, noon);
    a.dayPillar = Mod(n - kJiaZiDay, 60);
    a.hourPillar0 = (a.dayPillar * 12) % 60;

    const int stem = PillarStem(a.dayPillar), branch = PillarBranch(a.dayPillar);
    // A 节 day belongs wholly to its new month for the officers (so the officer of the day
    // before repeats on it).
    const std::int64_t jie = Instant(year, 2 * (month - 1));
    const int monthBranch = PillarBranch(jie > noon && jie < (n + 1) * 1440
                                             ? MonthPillarAtMinute(year, month, n * 1440 + 1439)
                                             : a.monthPillar);
    a.officer = Mod(branch - monthBranch, 12);
    a.spirit = Mod(branch - (8 + 2 * (monthBranch % 6)), 12);
    a.mansion = Mod(n - kJiaZiDay + kMansionOfJiaZiDay, 28);
    a.clashPillar = PillarOf((stem + 4) % 10, (branch + 6) % 12);
    // 申子辰 煞南, 寅午戌 煞北, 亥卯未 煞西, 巳酉丑 煞东.
    static const unsigned char kSha[4] = {1, 0, 3, 2};
    a.sha = kSha[branch % 4];
    a.xi = kXiDirection[stem];
    a.fu = kFuDirection[stem];
    a.cai = kCaiDirection[stem];
    a.yangGui = kBranchDirection[kYangGuiBranch[stem]];
    a.yinGui = kBranchDirection[kYinGuiBranch[stem]];
    a.nineStar = NineStarOf(year, n);

    // 三伏: the third and fourth 庚 days from 夏至 (夏至 itself counted) open 初伏 and 中伏,
    // the first 庚 day from 立秋 opens 末伏, which lasts ten days.
    auto firstGeng = [](std::int64_t from) { return from + Mod(6 - Mod(from - kJiaZiDay, 10), 10); };
    const std::int64_t chu = firstGeng(TermDayNumber(year, kXiaZhi)) + 20;
    const std::int64_t mo = firstGeng(TermDayNumber(year, kLiQiu));
    if (n >= chu && n < mo + 10) {
        a.fu3 = n < chu + 10 ? FuPeriod::kFirst : n < mo ? FuPeriod::kMiddle : FuPeriod::kLast;
        a.fuDay = static_cast<int>(n - (n < chu + 10 ? chu : n < mo ? chu + 10 : mo)) + 1;
    }
    // 数九: nine periods of nine days from 冬至.
    std::int64_t dongZhi = TermDayNumber(year, kDongZhi);
    if (n < dongZhi) dongZhi = TermDayNumber(year - 1, kDongZhi);
    if (n - dongZhi < 81) {
        a.nine = static_cast<int>((n - dongZhi) / 9) + 1;
        a.nineDay = static_cast<int>((n - dongZhi) % 9) + 1;
    }

    // The period of the term in force, five days each, the third running to the next term.
    int termYear = year, index = 2 * (month - 1) + 1;
    while (TermDayNumber(termYear, index) > n) {
        if (--index < 0) {
            index = 23;
            --termYear;
        }
    }
    const std::int64_t since = n - TermDayNumber(termYear, index);
    a.pentad = index * 3 + static_cast<int>(since / 5 < 2 ? since / 5 : 2);
    if (since == 0) {
        a.term = index + 1;
        a.termMinute = static_cast<int>(Instant(termYear, index) - n * 1440);
    }

    DayActivities(monthBranch, index % 2 == 1, a.dayPillar, &a.yi, &a.ji);
    return a;
}

}  // namespace rilo
