// The almanac's vocabulary (GBK) and the texts built from an AlmanacDay.
#pragma once

#include <string>
#include <vector>

#include "calendar/Almanac.h"

namespace rilo {

extern const char* const OfficerNames[12];        // 建 除 满 平 定 执 破 危 成 收 开 闭
extern const char* const DaySpiritNames[12];      // 青龙 明堂 天刑 ... 勾陈
extern const char* const MansionNames[28];        // 角 亢 氐 ...
extern const char* const MansionElements[28];     // 木 金 土 日 月 火 水
extern const char* const MansionAnimals[28];      // 蛟 龙 貉 ...
extern const char* const DirectionNames[8];       // 正北 东北 正东 东南 正南 西南 正西 西北
extern const char* const ShaNames[4];             // 东 南 西 北
extern const char* const PengZuStemTaboos[10];    // 「甲不开仓财物耗散」
extern const char* const PengZuBranchTaboos[12];  // 「子不问卜自惹祸殃」
extern const char* const FetusPlaces[60];         // 胎神占方 by day pillar: 「占门碓外东南」
extern const char* const NineStarNames[9];        // 「一白水」 ... 「九紫火」
extern const char* const PentadNames[72];         // from the first of 小寒
extern const char* const ActivityNames[kActivityCount];

std::string PillarName(int pillar);  // 0 → 「甲子」
bool IsYellowRoad(int spirit);       // 青龙 明堂 金匮 天德 玉堂 司命
bool IsLuckyMansion(int mansion);
std::string FuNineText(const AlmanacDay& day);  // 「初伏 第3天」, 「三九 第5天」 or ""
std::string PentadText(const AlmanacDay& day);  // 「立春 初候 东风解冻」
// The activities joined by spaces, or "无" for none.
std::string ActivitiesText(ActivitySet set);
// The first `count` activities joined by spaces, "无" for none.
std::string FirstActivities(ActivitySet set, int count);

// One line of the almanac: its name (干支, 建除, ...) and its text.
struct AlmanacLine {
    const char* name;
    std::string text;
};
// The day's almanac line by line, in the order `rilocal day` prints it; 交节 only on a term day.
std::vector<AlmanacLine> AlmanacEntries(int year, int month, int day);
// The almanac lines of `rilocal day`, each "NAME  TEXT\n" (干支 建除 值神 星宿 冲煞 彭祖 方位 胎神
// 九星 伏九 物候 宜 忌, and 交节 with the term's minute on a term day).
std::string AlmanacLines(int year, int month, int day);
// 「甲子日 冲马 煞南」: the day pillar, the clashing animal and the direction of 煞.
std::string AlmanacDayWords(const AlmanacDay& day);
// The heading of the almanac panel: 「2008年5月1日 星期四」, and 「农历 戊子[鼠]年 三月廿六」 with the
// lunar year's name as the other lunar texts give it (「(闰)五月初一」 in a leap month), "" outside
// the lunar table.
std::string AlmanacDateText(int year, int month, int day);
std::string AlmanacLunarText(int year, int month, int day);
// The days the almanac panel steps through: 1900-01-31 ... 2100-12-31.
constexpr int kAlmanacFirst[3] = {1900, 1, 31};
constexpr int kAlmanacLast[3] = {2100, 12, 31};
// The date `delta` days on from the given one, kept within those days.
void StepAlmanacDay(int delta, int* year, int* month, int* day);
// One line for the tooltip: 「甲子日 冲马 煞南 宜 祭祀 祈福 忌 动土 破土」.
std::string AlmanacSummary(const AlmanacDay& day, int words);

}  // namespace rilo
