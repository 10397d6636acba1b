// 宜忌 by the rule book of the Qing almanac (the 协纪辨方书 system): the day's spirits by the
// month's branch (月建, taken as the officers take it) and the day's stem and branch, each
// with the activities it favours or forbids; the month's officer gives its own. What any
// present spirit forbids is not favoured, except where a virtue (德, 天赦, 天愿) of the day
// lifts a lesser spirit's ban; the gravest days (月破, 四废, ...) favour only their few
// activities and say 「馀事勿取」, and 「诸事不宜」 where they forbid nothing by name.
//
// The tables are written as the book gives them: a spirit's days per month from 正月 (寅) on,
// twelve entries, or four for the seasons, or six, three or one repeated through the year (three
// for 孟仲季, six for the months and their opposites); an entry
// is a stem, a branch or a pillar, alternatives joined by '/'. They are read once.
#include <cstring>
#include <cstdint>
#include <mutex>

#include "calendar/Almanac.h"
#include "calendar/AlmanacNames.h"
#include "calendar/CalendarNames.h"

namespace rilo {

// In the order almanacs print them.
const char* const ActivityNames[kActivityCount] = {
    "祭祀", "嫁娶", "订盟", "祈福", "纳采", "求嗣", "斋醮", "沐浴", "开光", "解除", "出行", "裁衣", "冠笄",
    "理发", "会亲友", "出火", "拆卸", "开市", "伐木", "进人口", "修造", "动土", "移徙", "求医", "治病", "入宅",
    "交易", "立券", "上梁", "起基", "盖屋", "竖柱", "纳财", "作灶", "安门", "安床", "扫舍", "塞穴",
    "补垣", "开仓", "出货财", "开池", "捕捉", "畋猎", "栽种", "结网", "掘井", "纳畜", "赴任", "牧养",
    "平治道涂", "除服", "入殓", "移柩", "成服", "取渔", "破土", "启钻", "安葬", "破屋", "坏垣", "行丧",
    "馀事勿取", "诸事不宜"};

namespace {

constexpr int kRest = kActivityCount - 2;  // 馀事勿取
constexpr int kNone = kActivityCount - 1;  // 诸事不宜
constexpr ActivitySet Bit(int n) { return ActivitySet(1) << n; }

// How a spirit weighs in the day's 宜忌.
enum Weight {
    kGood,    // adds what it favours
    kVirtue,  // adds what it favours and lifts the bans of the lesser evil spirits
    kEvil,    // adds what it forbids
    kGreat,   // adds what it forbids; no virtue lifts it
    kGrave,   // the day favours only what this spirit allows, 「馀事勿取」
};

struct SpiritRule {
    const char* name;
    const char* days;  // per month, see above
    Weight weight;
    const char* yi;
    const char* ji;
};

// 月建 is the day's officer: 建 on the month's own branch.
struct OfficerRule {
    const char* yi;
    const char* ji;
    bool grave;
};

const OfficerRule kOfficers[12] = {
    {"祭祀 出行 冠笄 赴任", "动土 破土 安葬", false},                            // 建
    {"祭祀 祈福 沐浴 解除 出行 理发 求医 治病 扫舍 嫁娶 移徙 入宅 动土 拆卸", "作灶", false},          // 除
    {"祭祀 祈福 开市 交易 立券 纳财 会亲友 安床 裁衣 开光", "动土 入宅", false},  // 满
    {"祭祀 平治道涂", "嫁娶", true},                                           // 平
    {"祭祀 祈福 订盟 纳采 嫁娶 交易 立券 入宅 移徙 动土 修造 拆卸 安葬", "", false},  // 定
    {"祭祀 祈福 捕捉 嫁娶 动土 安葬 入殓 移柩 破土", "开市", false},  // 执
    {"祭祀 求医 治病 破屋 坏垣", "", true},  // 破
    {"祭祀 安床 嫁娶 出行 动土 破土 安葬", "作灶", false},  // 危
    {"祭祀 祈福 开市 交易 立券 修造 动土 拆卸 入宅 移徙 安床 破土 安葬 开光", "嫁娶", false},  // 成
    {"祭祀 捕捉 纳财", "安葬 破土 开市", true},                               // 收
    {"祭祀 祈福 求嗣 开光 出行 嫁娶 开市 交易 动土 修造 安床 栽种", "安葬 入殓", false},    // 开
    {"祭祀 塞穴 补垣 入殓 安葬 破土 启钻 移柩", "开光 开市 嫁娶 入宅", false},         // 闭
};

const SpiritRule kSpirits[] = {
    // The virtues of the month.
    {"天德", "丁 申 壬 辛 亥 甲 癸 寅 丙 乙 巳 庚", kVirtue, "祭祀 祈福 求嗣 订盟 纳采 解除 起基 安葬", ""},
    {"天德合", "壬 巳 丁 丙 寅 己 戊 亥 辛 庚 申 乙", kVirtue, "祭祀 祈福 求嗣 订盟 纳采 安葬", ""},
    {"月德", "丙 甲 壬 庚 丙 甲 壬 庚 丙 甲 壬 庚", kVirtue, "祭祀 祈福 订盟 纳采 解除 入殓", ""},
    {"月德合", "辛 己 丁 乙 辛 己 丁 乙 辛 己 丁 乙", kVirtue, "祭祀 祈福 订盟 纳采", ""},
    {"天赦", "戊寅 甲午 戊申 甲子", kVirtue, "祭祀 祈福 解除 沐浴 出行 入殓 移柩 启钻 安葬 纳畜", ""},
    {"天愿", "乙亥 甲戌 乙酉 丙申 丁未 戊午 己巳 庚辰 辛卯 壬寅 癸丑 甲子", kVirtue,
     "祭祀 祈福 求嗣 出行 嫁娶 移徙 入宅 交易 立券 纳财", ""},
    {"月恩", "丙 丁 庚 己 戊 辛 壬 癸 庚 乙 甲 辛", kGood, "祭祀 祈福 开市", ""},
    {"时德", "午 辰 子 寅", kGood, "交易 立券 会亲友 开市 入宅 纳财", ""},
    {"民日", "午 酉 子 卯", kGood, "嫁娶 移徙 开市", ""},
    {"六合", "亥 戌 酉 申 未 午 巳 辰 卯 寅 丑 子", kGood, "会亲友 订盟 纳采 嫁娶 进人口 交易 立券 出行", ""},
    {"五合", "寅/卯", kGood, "交易 立券", ""},
    {"三合", "午/戌 未/亥 申/子 酉/丑 戌/寅 亥/卯 子/辰 丑/巳 寅/午 卯/未 辰/申 巳/酉", kGood,
     "嫁娶 修造 动土 上梁 开市 安葬 开光", ""},
    {"驿马", "申 巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥", kGood, "出行 赴任 移徙 开市", ""},
    {"解神", "申 申 戌 戌 子 子 寅 寅 辰 辰 午 午", kGood, "解除 沐浴 理发 求医 治病 扫舍 破屋 坏垣", ""},
    {"鸣吠", "庚午/壬申/癸酉/壬午/甲申/乙酉/丁酉/己酉/丙申/壬寅/丙午/庚寅/庚申/辛酉", kGood,
     "破土 入殓 安葬 启钻", ""},
    // The evil spirits of the month.
    {"月厌", "戌 酉 申 未 午 巳 辰 卯 寅 丑 子 亥", kEvil, "", "入宅"},
    {"厌对", "辰 卯 寅 丑 子 亥 戌 酉 申 未 午 巳", kEvil, "", "嫁娶"},
    {"归忌", "丑 寅 子", kGreat, "", "嫁娶 移徙 入宅"},
    {"往亡", "寅 巳 申 亥 卯 午 酉 子 辰 未 戌 丑", kGreat, "", "出行 嫁娶 移徙 入宅"},
    {"月刑", "巳 子 辰 申 午 丑 寅 酉 未 亥 卯 戌", kGrave, "", ""},
    {"月害", "巳 辰 卯 寅 丑 子 亥 戌 酉 申 未 午", kEvil, "", "安门"},
    {"灾煞", "子 酉 午 卯 子 酉 午 卯 子 酉 午 卯", kEvil, "", "入宅 修造 上梁 安门"},
    {"劫煞", "亥 申 巳 寅 亥 申 巳 寅 亥 申 巳 寅", kEvil, "", "开市 安葬 出行 安床"},
    {"月煞", "丑 戌 未 辰 丑 戌 未 辰 丑 戌 未 辰", kEvil, "", "开光 掘井"},
    {"大时", "卯 子 酉 午 卯 子 酉 午 卯 子 酉 午", kEvil, "", "开市 作灶"},
    {"游祸", "巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥 申", kEvil, "", "祈福 求嗣"},
    {"四废", "庚申/辛酉 壬子/癸亥 甲寅/乙卯 丙午/丁巳", kGrave, "", "嫁娶"},
    {"四忌", "甲子 丙子 庚子 壬子", kGreat, "", "嫁娶 入宅 开市"},
    {"四穷", "乙亥 丁亥 辛亥 癸亥", kGreat, "", "嫁娶 安葬"},
    {"土符", "丑 巳 酉 寅 午 戌 卯 未 亥 辰 申 子", kEvil, "", "动土 破土"},
    {"九坎", "辰 丑 戌 未 卯 子 酉 午 寅 亥 申 巳", kEvil, "", "开市"},
    {"天贼", "辰 酉 寅 未 子 巳 戌 卯 申 丑 午 亥", kEvil, "", "安葬"},
    {"天罡", "巳 子 未 寅 酉 辰 亥 午 丑 申 卯 戌", kGrave, "平治道涂", ""},
    {"河魁", "亥 午 丑 申 卯 戌 巳 子 未 寅 酉 辰", kGrave, "平治道涂", ""},
    {"重日", "巳/亥", kGreat, "", "安葬 行丧"},
    {"复日", "甲/庚 乙/辛 戊/己 丙/壬 丁/癸 戊/己", kGreat, "", ""},
    {"五墓", "乙未 丙戌 辛丑 壬辰", kEvil, "", "作灶 安葬"},
};
constexpr int kSpiritCount = sizeof kSpirits / sizeof kSpirits[0];

// Reading the tables: the length of the name in `names` that `text` starts with, and which.
int Match(const char* text, const char* const* names, int count, int* index) {
    for (int i = 0; i < count; ++i) {
        const std::size_t n = std::strlen(names[i]);
        if (std::strncmp(text, names[i], n) == 0) {
            *index = i;
            return static_cast<int>(n);
        }
    }
    return 0;
}

struct Tables {
    std::uint64_t days[kSpiritCount][12];  // by month from 寅, the day pillars of the spirit
    ActivitySet yi[kSpiritCount], ji[kSpiritCount];
    ActivitySet officerYi[12], officerJi[12];
    int faults = 0;  // words and entries that could not be read
    // The rules worked out for every month and day pillar once, so that a day costs a look-up.
    ActivitySet dayYi[12][60], dayJi[12][60];
};

ActivitySet Activities(const char* text, Tables* t) {
    ActivitySet set = 0;
    while (*text) {
        if (*text == ' ') {
            ++text;
            continue;
        }
        int i = -1;
        const int n = Match(text, ActivityNames, kActivityCount, &i);
        if (n == 0 || (text[n] && text[n] != ' ')) {  // a word outside the vocabulary
            ++t->faults;
            while (*text && *text != ' ') ++text;
            continue;
        }
        set |= Bit(i);
        text += n;
    }
    return set;
}

// The day pillars one entry stands for: a stem or a branch, all its pillars; a pillar, itself.
std::uint64_t EntryPillars(const char* text, int length, Tables* t) {
    std::uint64_t pillars = 0;
    for (const char* p = text; p < text + length;) {
        if (*p == '/') {
            ++p;
            continue;
        }
        int stem = -1, branch = -1;
        p += Match(p, HeavenlyStems, 10, &stem);
        p += Match(p, EarthlyBranches, 12, &branch);
        if (stem < 0 && branch < 0) {  // neither a stem nor a branch
            ++t->faults;
            break;
        }
        for (int pillar = 0; pillar < 60; ++pillar) {
            if ((stem < 0 || PillarStem(pillar) == stem) && (branch < 0 || PillarBranch(pillar) == branch)) {
                pillars |= std::uint64_t(1) << pillar;
            }
        }
    }
    return pillars;
}

void Read(Tables* t) {
    for (int s = 0; s < kSpiritCount; ++s) {
        const char* entries[12];
        int lengths[12], count = 0;
        for (const char* p = kSpirits[s].days; *p && count < 12;) {
            const char* end = std::strchr(p, ' ');
            if (!end) end = p + std::strlen(p);
            entries[count] = p;
            lengths[count++] = static_cast<int>(end - p);
            p = *end ? end + 1 : end;
        }
        for (int m = 0; m < 12; ++m) {
            const int e = count == 4 ? m / 3 : m % count;
            t->days[s][m] = EntryPillars(entries[e], lengths[e], t);
        }
        if (12 % count != 0) ++t->faults;
        t->yi[s] = Activities(kSpirits[s].yi, t);
        t->ji[s] = Activities(kSpirits[s].ji, t);
    }
    for (int o = 0; o < 12; ++o) {
        t->officerYi[o] = Activities(kOfficers[o].yi, t);
        t->officerJi[o] = Activities(kOfficers[o].ji, t);
    }
}

// The rules applied to one month (0 = 寅) and day pillar.
void Apply(const Tables& t, int month, int dayPillar, ActivitySet* yi, ActivitySet* ji) {
    const int officer = (PillarBranch(dayPillar) - month + 22) % 12;
    ActivitySet good = t.officerYi[officer], evil = 0, great = t.officerJi[officer], graveYi = 0;
    bool virtue = false, grave = kOfficers[officer].grave;
    if (grave) graveYi = t.officerYi[officer];
    for (int s = 0; s < kSpiritCount; ++s) {
        if (!(t.days[s][month] >> dayPillar & 1)) continue;
        switch (kSpirits[s].weight) {
        case kVirtue: virtue = true; good |= t.yi[s]; great |= t.ji[s]; break;
        case kGood: good |= t.yi[s]; break;
        case kEvil: evil |= t.ji[s]; break;
        case kGreat: great |= t.ji[s]; break;
        case kGrave: grave = true; graveYi |= t.yi[s]; great |= t.ji[s]; break;
        }
    }
    ActivitySet bad = great | (virtue ? 0 : evil);
    if (grave) good = graveYi ? graveYi | Bit(kRest) : 0;
    *yi = good & ~bad;
    // A grave day that forbids nothing by name forbids everything.
    *ji = bad ? bad : grave ? Bit(kNone) : 0;
}

const Tables& TheTables() {
    static Tables tables;
    static std::once_flag once;
    std::call_once(once, [] {
        Read(&tables);
        for (int m = 0; m < 12; ++m) {
            for (int p = 0; p < 60; ++p) Apply(tables, m, p, &tables.dayYi[m][p], &tables.dayJi[m][p]);
        }
    });
    return tables;
}

}  // namespace

int ActivityRuleFaults() { return TheTables().faults; }

void DayActivities(int monthBranch, int dayPillar, ActivitySet* yi, ActivitySet* ji) {
    const Tables& t = TheTables();
    const int month = (monthBranch + 10) % 12;
    *yi = t.dayYi[month][dayPillar];
    *ji = t.dayJi[month][dayPillar];
}


}  // namespace rilo
