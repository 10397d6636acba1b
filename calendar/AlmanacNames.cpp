#include "calendar/AlmanacNames.h"

#include <cstdio>
#include <cstring>

#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"

namespace rilo {

const char* const OfficerNames[12] = {"建", "除", "满", "平", "定", "执", "破", "危", "成", "收", "开", "闭"};
const char* const DaySpiritNames[12] = {"青龙", "明堂", "天刑", "朱雀", "金匮", "天德",
                                        "白虎", "玉堂", "天牢", "玄武", "司命", "勾陈"};
const char* const MansionNames[28] = {"角", "亢", "氐", "房", "心", "尾", "箕", "斗", "牛", "女",
                                      "虚", "危", "室", "壁", "奎", "娄", "胃", "昴", "毕", "觜",
                                      "参", "井", "鬼", "柳", "星", "张", "翼", "轸"};
// The seven luminaries run through the mansions in order, so 房 虚 昴 星 fall on Sundays.
const char* const MansionElements[28] = {"木", "金", "土", "日", "月", "火", "水", "木", "金", "土",
                                         "日", "月", "火", "水", "木", "金", "土", "日", "月", "火",
                                         "水", "木", "金", "土", "日", "月", "火", "水"};
const char* const MansionAnimals[28] = {"蛟", "龙", "貉", "兔", "狐", "虎", "豹", "獬", "牛", "蝠",
                                        "鼠", "燕", "猪", "貐", "狼", "狗", "雉", "鸡", "乌", "猴",
                                        "猿", "犴", "羊", "獐", "马", "鹿", "蛇", "蚓"};
const char* const DirectionNames[8] = {"正北", "东北", "正东", "东南", "正南", "西南", "正西", "西北"};
const char* const ShaNames[4] = {"东", "南", "西", "北"};
const char* const PengZuStemTaboos[10] = {
    "甲不开仓财物耗散", "乙不栽植千株不长", "丙不修灶必见灾殃", "丁不剃头头必生疮", "戊不受田田主不祥",
    "己不破券二比并亡", "庚不经络织机虚张", "辛不合酱主人不尝", "壬不泱水更难提防", "癸不词讼理弱敌强"};
const char* const PengZuBranchTaboos[12] = {
    "子不问卜自惹祸殃", "丑不冠带主不还乡", "寅不祭祀神鬼不尝", "卯不穿井水泉不香",
    "辰不哭泣必主重丧", "巳不远行财物伏藏", "午不苫盖屋主更张", "未不服药毒气入肠",
    "申不安床鬼祟入房", "酉不会客醉坐颠狂", "戌不吃犬作怪上床", "亥不嫁娶不利新郎"};
const char* const FetusPlaces[60] = {
    "占门碓外东南", "碓磨厕外东南", "厨灶炉外正南", "仓库门外正南", "房床栖外正南", "占门床外正南",
    "占碓磨外正南", "厨灶厕外西南", "仓库炉外西南", "房床门外西南", "门鸡栖外西南", "碓磨床外西南",
    "厨灶碓外西南", "仓库厕外正西", "房床炉外正西", "大门外正西",   "碓磨栖外正西", "厨灶床外正西",
    "仓库碓外西北", "房床厕外西北", "门炉外西北",   "碓磨门外西北", "厨灶栖外西北", "仓库床外西北",
    "房床碓外正北", "占门厕外正北", "碓磨炉外正北", "厨灶门外正北", "仓库栖外正北", "占房床房内北",
    "占门碓房内北", "碓磨厕房内北", "厨灶炉房内北", "仓库门房内北", "房床栖房内中", "占门床房内中",
    "占碓磨房内南", "厨灶厕房内南", "仓库炉房内南", "房床门房内西", "门鸡栖房内东", "碓磨床房内东",
    "厨灶碓房内东", "仓库厕房内东", "房床炉房内中", "大门外东北",   "碓磨栖外东北", "厨灶床外东北",
    "仓库碓外东北", "房床厕外东北", "占门炉外东北", "碓磨门外正东", "厨灶栖外正东", "仓库床外正东",
    "房床碓外正东", "占门厕外正东", "碓磨炉外东南", "厨灶门外东南", "仓库栖外东南", "占房床外东南"};
const char* const NineStarNames[9] = {"一白水", "二黑土", "三碧木", "四绿木", "五黄土",
                                      "六白金", "七赤金", "八白土", "九紫火"};
const char* const PentadNames[72] = {
    "雁北乡", "鹊始巢", "雉始雊", "鸡始乳", "征鸟厉疾", "水泽腹坚",
    "东风解冻", "蛰虫始振", "鱼陟负冰", "獭祭鱼", "候雁北", "草木萌动",
    "桃始华", "仓庚鸣", "鹰化为鸠", "玄鸟至", "雷乃发声", "始电",
    "桐始华", "田鼠化为鴽", "虹始见", "萍始生", "鸣鸠拂其羽", "戴胜降于桑",
    "蝼蝈鸣", "蚯蚓出", "王瓜生", "苦菜秀", "靡草死", "麦秋至",
    "螳螂生", "鵙始鸣", "反舌无声", "鹿角解", "蜩始鸣", "半夏生",
    "温风至", "蟋蟀居壁", "鹰始挚", "腐草为萤", "土润溽暑", "大雨行时",
    "凉风至", "白露降", "寒蝉鸣", "鹰乃祭鸟", "天地始肃", "禾乃登",
    "鸿雁来", "玄鸟归", "群鸟养羞", "雷始收声", "蛰虫坯户", "水始涸",
    "鸿雁来宾", "雀入大水为蛤", "菊有黄花", "豺乃祭兽", "草木黄落", "蛰虫咸俯",
    "水始冰", "地始冻", "雉入大水为蜃", "虹藏不见", "天气上升地气下降", "闭塞而成冬",
    "鹖鴠不鸣", "虎始交", "荔挺出", "蚯蚓结", "麋角解", "水泉动"};

namespace {

const char* const kFuNames[4] = {"", "初伏", "中伏", "末伏"};
const char* const kPentadOrders[3] = {"初候", "二候", "三候"};

std::string Number(int value) { return std::to_string(value); }

std::string Join(ActivitySet set, int count) {
    std::string out;
    for (int i = 0; i < kActivityCount && count > 0; ++i) {
        if (!(set >> i & 1)) continue;
        if (!out.empty()) out += ' ';
        out += ActivityNames[i];
        --count;
    }
    return out.empty() ? std::string("无") : out;
}

}  // namespace

std::string PillarName(int pillar) {
    return std::string(HeavenlyStems[PillarStem(pillar)]) + EarthlyBranches[PillarBranch(pillar)];
}

bool IsYellowRoad(int spirit) {
    // 青龙 明堂 金匮 天德 玉堂 司命
    return (0x4B3 >> spirit) & 1;
}

bool IsLuckyMansion(int mansion) {
    // 角 房 尾 箕 斗 室 壁 娄 胃 毕 参 井 张 轸
    return (0xA35B0E9 >> mansion) & 1;
}

std::string FuNineText(const AlmanacDay& day) {
    if (day.fu3 != FuPeriod::kNone) {
        return std::string(kFuNames[static_cast<int>(day.fu3)]) + " 第" + Number(day.fuDay) + "天";
    }
    if (day.nine > 0) return std::string(ChineseNumerals[day.nine]) + "九 第" + Number(day.nineDay) + "天";
    return std::string();
}

std::string PentadText(const AlmanacDay& day) {
    return std::string(SolarTermNames[day.pentad / 3]) + " " + kPentadOrders[day.pentad % 3] + " " +
           PentadNames[day.pentad];
}

std::string ActivitiesText(ActivitySet set) { return Join(set, kActivityCount); }
std::string FirstActivities(ActivitySet set, int count) { return Join(set, count); }

std::vector<AlmanacLine> AlmanacEntries(int year, int month, int day) {
    const AlmanacDay a = AlmanacOf(year, month, day);
    const int clashBranch = PillarBranch(a.clashPillar);
    std::vector<AlmanacLine> lines;
    lines.push_back({"干支", PillarName(a.yearPillar) + "年 " + PillarName(a.monthPillar) + "月 " +
                                 PillarName(a.dayPillar) + "日 " + PillarName(a.hourPillar0) +
                                 "时 (年以立春、月以节交接之时为界)"});
    lines.push_back({"建除", std::string(OfficerNames[a.officer]) + "日"});
    lines.push_back({"值神", std::string(DaySpiritNames[a.spirit]) + (IsYellowRoad(a.spirit) ? " 黄道" : " 黑道")});
    lines.push_back({"星宿", std::string(MansionNames[a.mansion]) + MansionElements[a.mansion] +
                                 MansionAnimals[a.mansion] + (IsLuckyMansion(a.mansion) ? " 吉" : " 凶")});
    lines.push_back({"冲煞", "冲" + std::string(ZodiacAnimals[clashBranch]) + "(" + PillarName(a.clashPillar) +
                                 ") 煞" + ShaNames[a.sha]});
    lines.push_back({"彭祖", std::string(PengZuStemTaboos[PillarStem(a.dayPillar)]) + " " +
                                 PengZuBranchTaboos[PillarBranch(a.dayPillar)]});
    lines.push_back({"方位", "喜神" + std::string(DirectionNames[a.xi]) + " 福神" + DirectionNames[a.fu] + " 财神" +
                                 DirectionNames[a.cai] + " 阳贵神" + DirectionNames[a.yangGui] + " 阴贵神" +
                                 DirectionNames[a.yinGui]});
    lines.push_back({"胎神", FetusPlaces[a.dayPillar]});
    lines.push_back({"九星", NineStarNames[a.nineStar - 1]});
    const std::string fuNine = FuNineText(a);
    lines.push_back({"伏九", fuNine.empty() ? std::string("无") : fuNine});
    lines.push_back({"物候", PentadText(a)});
    lines.push_back({"宜", ActivitiesText(a.yi)});
    lines.push_back({"忌", ActivitiesText(a.ji)});
    if (a.term) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d", a.termMinute / 60, a.termMinute % 60);
        lines.push_back({"交节", std::string(SolarTermNames[a.term - 1]) + " " + Number(month) + "月" + Number(day) +
                                     "日 " + time});
    }
    return lines;
}

std::string AlmanacLines(int year, int month, int day) {
    // Names of one character are padded to the width of two, so that the texts line up.
    const std::size_t nameWidth = std::strlen("干支");
    std::string out;
    for (const AlmanacLine& line : AlmanacEntries(year, month, day)) {
        const std::size_t width = std::strlen(line.name);
        out += line.name + std::string(width < nameWidth ? nameWidth - width : 0, ' ') + "  " + line.text + "\n";
    }
    return out;
}

std::string AlmanacDayWords(const AlmanacDay& day) {
    return PillarName(day.dayPillar) + "日 冲" + ZodiacAnimals[PillarBranch(day.clashPillar)] + " 煞" + ShaNames[day.sha];
}

std::string AlmanacDateText(int year, int month, int day) {
    return Number(year) + "年" + Number(month) + "月" + Number(day) + "日 " + WeekdayName(DayOfWeek(year, month, day));
}

std::string AlmanacLunarText(int year, int month, int day) {
    const LunarDate lunar = SolarToLunar(year, month, day);
    if (lunar.month == 0) return std::string();
    return "农历 " + YearStemBranch(lunar.year) + "[" + YearAnimal(lunar.year) + "]年 " + (lunar.leap ? "(闰)" : "") +
           LunarMonthName(lunar.month) + LunarDayName(lunar.day);
}

void StepAlmanacDay(int delta, int* year, int* month, int* day) {
    const std::int64_t first = DaysFromCivil(kAlmanacFirst[0], kAlmanacFirst[1], kAlmanacFirst[2]);
    const std::int64_t last = DaysFromCivil(kAlmanacLast[0], kAlmanacLast[1], kAlmanacLast[2]);
    std::int64_t n = DaysFromCivil(*year, *month, *day) + delta;
    if (n < first) n = first;
    if (n > last) n = last;
    CivilFromDays(n, year, month, day);
}

std::string AlmanacSummary(const AlmanacDay& day, int words) {
    return AlmanacDayWords(day) + " 宜 " + FirstActivities(day.yi, words) + " 忌 " + FirstActivities(day.ji, words);
}

}  // namespace rilo
