// 宜忌 as the Qing rule book 钦定协纪辨方书 (1739) sets them for the almanac of the year (万年书):
// 卷十一 用事 gives, for each of the 通书's sixty works, the spirits that favour it and those that
// forbid it; 卷十 gives, spirit by spirit, when a virtue of the day lifts a ban, when favour and
// ban cancel (凡所忌者则不注宜所宜者亦不注忌), when the ban stands (犹忌, 如常例: what is forbidden
// is not favoured) and when everything is forbidden (诸事皆忌); 卷五-卷六 义例 give the spirits'
// days. The book's tables of the year (月表, 万年书) take the month and the day pillar only: the
// days that change from year to year (上朔, 四离, 四绝, 二分二至, 土王用事, 月忌, 反支, 无禄) are left
// to the chooser (卷十 「月表万年书所不能载临时选用」) and left out here too. The month's second
// half (after its 中气) is told apart for the works bound to 霜降 and 雨水.
//
// A spirit's days are written per month from 正月 (寅) on: twelve entries, or four for the
// seasons, or six, three or one repeated through the year (three for 孟仲季); an entry is a stem,
// a branch or a pillar, alternatives joined by '/'. The officers (建除) are spirits of their own.
// Everything is read once and worked out for every month, half and day pillar.
#include <cstring>
#include <cstdint>
#include <mutex>
#include <utility>

#include "calendar/Almanac.h"
#include "calendar/AlmanacNames.h"
#include "calendar/CalendarNames.h"

namespace rilo {

// The 通书's sixty works (卷十一 「通书选择六十事」) in the book's order, and the mark of a day on
// which everything is forbidden.
const char* const ActivityNames[kActivityCount] = {
    "祭祀", "祈福", "求嗣", "上册受封", "上表章", "袭爵受封", "会亲友", "入学", "冠带", "出行",
    "上官赴任", "临政亲民", "结婚姻", "纳采问名", "嫁娶", "进人口", "移徙", "远回", "安床", "解除",
    "沐浴", "剃头", "整手足甲", "求医疗病", "疗目", "针刺", "裁衣", "筑堤防", "修造动土", "竖柱上梁",
    "修仓库", "鼓铸", "苫盖", "经络", "酝酿", "开市", "立券", "交易", "纳财", "开仓库",
    "出货财", "修置产室", "开渠穿井", "安碓硙", "补垣塞穴", "扫舍宇", "修饰垣墙", "平治道涂", "破屋坏垣", "伐木",
    "捕捉", "畋猎", "取鱼", "乘船渡水", "栽种", "牧养", "纳畜", "破土", "安葬", "启攒",
    "诸事不宜"};

namespace {

constexpr int kNone = kActivityCount - 1;  // 诸事不宜
constexpr ActivitySet Bit(int n) { return ActivitySet(1) << n; }

struct Spirit {
    const char* name;
    const char* days;  // per month as above, or "" for an officer
    int officer;       // 0 = 建 ... 11 = 闭, or -1
};

// 义例 (卷五, 卷六) and the officers; a name after another with the same days is the book's
// second name for that day (满日【天巫 福德】, 成日【天喜 天医】, ...).
const Spirit kSpirits[] = {
    {"建日", "", 0}, {"月建", "", 0}, {"土府", "", 0},
    {"除日", "", 1}, {"吉期", "", 1},
    {"满日", "", 2}, {"天巫", "", 2}, {"福德", "", 2},
    {"平日", "", 3}, {"死神", "", 3},
    {"定日", "", 4},
    {"执日", "", 5},
    {"破日", "", 6}, {"月破", "", 6}, {"大耗", "", 6},
    {"危日", "", 7},
    {"成日", "", 8}, {"天喜", "", 8}, {"天医", "", 8},
    {"收日", "", 9},
    {"开日", "", 10}, {"生气", "", 10},
    {"闭日", "", 11}, {"血支", "", 11},
    // The virtues.
    {"天德", "丁 申 壬 辛 亥 甲 癸 寅 丙 乙 巳 庚", -1},
    {"天德合", "壬 巳 丁 丙 寅 己 戊 亥 辛 庚 申 乙", -1},
    {"月德", "丙 甲 壬 庚 丙 甲 壬 庚 丙 甲 壬 庚", -1},
    {"月德合", "辛 己 丁 乙 辛 己 丁 乙 辛 己 丁 乙", -1},
    {"天赦", "戊寅 甲午 戊申 甲子", -1},
    {"天愿", "乙亥 甲戌 乙酉 丙申 丁未 戊午 己巳 庚辰 辛卯 壬寅 癸丑 甲子", -1},
    {"月恩", "丙 丁 庚 己 戊 辛 壬 癸 庚 乙 甲 辛", -1},
    {"四相", "丙/丁 戊/己 壬/癸 甲/乙", -1},
    {"时德", "午 辰 子 寅", -1},
    {"天恩", "甲子/乙丑/丙寅/丁卯/戊辰/己卯/庚辰/辛巳/壬午/癸未/己酉/庚戌/辛亥/壬子/癸丑", -1},
    {"月空", "壬 庚 丙 甲 壬 庚 丙 甲 壬 庚 丙 甲", -1},
    // The lucky.
    {"王日", "寅 巳 申 亥", -1},
    {"官日", "卯 午 酉 子", -1},
    {"守日", "辰 未 戌 丑", -1},  // 春辰夏未秋戌冬丑, the book's choice over the older 春酉
    {"相日", "巳 申 亥 寅", -1},
    {"民日", "午 酉 子 卯", -1},
    {"三合", "午/戌 未/亥 申/子 酉/丑 戌/寅 亥/卯 子/辰 丑/巳 寅/午 卯/未 辰/申 巳/酉", -1},
    {"临日", "午 亥 申 丑 戌 卯 子 巳 寅 未 辰 酉", -1},
    {"驿马", "申 巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥", -1}, {"天后", "申 巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥", -1},
    {"天马", "午 申 戌 子 寅 辰", -1},
    {"六合", "亥 戌 酉 申 未 午 巳 辰 卯 寅 丑 子", -1},
    {"五富", "亥 寅 巳 申 亥 寅 巳 申 亥 寅 巳 申", -1},
    {"天仓", "寅 丑 子 亥 戌 酉 申 未 午 巳 辰 卯", -1},
    {"母仓", "亥/子 寅/卯 辰/戌/丑/未 申/酉", -1},
    {"五合", "寅/卯", -1},
    {"解神", "申 申 戌 戌 子 子 寅 寅 辰 辰 午 午", -1},
    {"除神", "申/酉", -1},
    {"普护", "申 寅 酉 卯 戌 辰 亥 巳 子 午 丑 未", -1},
    {"福生", "酉 卯 戌 辰 亥 巳 子 午 丑 未 寅 申", -1},
    {"圣心", "亥 巳 子 午 丑 未 寅 申 卯 酉 辰 戌", -1},
    {"益后", "子 午 丑 未 寅 申 卯 酉 辰 戌 巳 亥", -1},
    {"续世", "丑 未 寅 申 卯 酉 辰 戌 巳 亥 午 子", -1},
    {"六仪", "辰 卯 寅 丑 子 亥 戌 酉 申 未 午 巳", -1},
    // 鸣吠 and its opposites as the book corrects the 通书's lists (卷五 立成).
    {"鸣吠", "庚午/壬午/甲午/丙午/壬申/甲申/丙申/庚申/癸酉/乙酉/丁酉/己酉/辛酉", -1},
    {"鸣吠对", "庚子/壬子/丙子/壬寅/甲寅/丙寅/庚寅/癸卯/乙卯/丁卯/辛卯", -1},
    {"复日", "甲/庚 乙/辛 戊/己 丙/壬 丁/癸 戊/己", -1},
    // The evil.
    {"劫煞", "亥 申 巳 寅 亥 申 巳 寅 亥 申 巳 寅", -1},
    {"灾煞", "子 酉 午 卯 子 酉 午 卯 子 酉 午 卯", -1}, {"天火", "子 酉 午 卯 子 酉 午 卯 子 酉 午 卯", -1},
    {"月煞", "丑 戌 未 辰 丑 戌 未 辰 丑 戌 未 辰", -1}, {"月虚", "丑 戌 未 辰 丑 戌 未 辰 丑 戌 未 辰", -1},
    {"月刑", "巳 子 辰 申 午 丑 寅 酉 未 亥 卯 戌", -1},
    {"月害", "巳 辰 卯 寅 丑 子 亥 戌 酉 申 未 午", -1},
    {"月厌", "戌 酉 申 未 午 巳 辰 卯 寅 丑 子 亥", -1}, {"地火", "戌 酉 申 未 午 巳 辰 卯 寅 丑 子 亥", -1},
    {"厌对", "辰 卯 寅 丑 子 亥 戌 酉 申 未 午 巳", -1}, {"招摇", "辰 卯 寅 丑 子 亥 戌 酉 申 未 午 巳", -1},
    {"大时", "卯 子 酉 午 卯 子 酉 午 卯 子 酉 午", -1}, {"咸池", "卯 子 酉 午 卯 子 酉 午 卯 子 酉 午", -1},
    {"游祸", "巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥 申", -1},
    {"天吏", "酉 午 卯 子 酉 午 卯 子 酉 午 卯 子", -1},
    {"死气", "午 未 申 酉 戌 亥 子 丑 寅 卯 辰 巳", -1},
    {"小耗", "未 申 酉 戌 亥 子 丑 寅 卯 辰 巳 午", -1},
    {"天贼", "丑 子 亥 戌 酉 申 未 午 巳 辰 卯 寅", -1},
    {"四耗", "壬子 乙卯 戊午 辛酉", -1},
    {"四废", "庚申/辛酉 壬子/癸亥 甲寅/乙卯 丙午/丁巳", -1},
    {"四忌", "甲子 丙子 庚子 壬子", -1},
    {"四穷", "乙亥 丁亥 辛亥 癸亥", -1},
    {"五虚", "巳/酉/丑 申/子/辰 亥/卯/未 寅/午/戌", -1},
    {"八风", "丁丑/丁巳 甲申/甲辰 丁未/丁亥 甲戌/甲寅", -1},
    {"五墓", "乙未 乙未 戊辰 丙戌 丙戌 戊辰 辛丑 辛丑 戊辰 壬辰 壬辰 戊辰", -1},
    {"九空", "辰 丑 戌 未 辰 丑 戌 未 辰 丑 戌 未", -1},
    {"九坎", "辰 丑 戌 未 卯 子 酉 午 寅 亥 申 巳", -1}, {"九焦", "辰 丑 戌 未 卯 子 酉 午 寅 亥 申 巳", -1},
    {"土符", "丑 巳 酉 寅 午 戌 卯 未 亥 辰 申 子", -1},
    {"地囊",
     "庚子/庚午 乙未/癸丑 甲子/壬午 己卯/己酉 壬戌/甲辰 丙辰/丙戌 丁巳/丁亥 丙寅/丙申 辛丑/辛未 戊寅/戊申 "
     "辛卯/辛酉 癸酉/乙卯",
     -1},
    {"归忌", "丑 寅 子", -1},
    {"血忌", "丑 未 寅 申 卯 酉 辰 戌 巳 亥 午 子", -1},
    {"往亡", "寅 巳 申 亥 卯 午 酉 子 辰 未 戌 丑", -1},
    {"重日", "巳/亥", -1},
    {"五离", "申/酉", -1},
    {"八专", "甲寅/乙卯/丁未/己未/庚申/辛酉/戊戌/癸丑", -1},
    {"触水龙", "丙子/癸丑/癸未", -1},
    // The day's own stem or branch (百忌日 and the works bound to a day).
    {"甲日", "甲", -1}, {"乙日", "乙", -1}, {"丁日", "丁", -1}, {"庚日", "庚", -1}, {"辛日", "辛", -1},
    {"壬日", "壬", -1}, {"子日", "子", -1}, {"丑日", "丑", -1}, {"寅日", "寅", -1}, {"卯日", "卯", -1},
    {"巳日", "巳", -1}, {"午日", "午", -1}, {"未日", "未", -1}, {"申日", "申", -1}, {"酉日", "酉", -1},
    {"亥日", "亥", -1},
};
constexpr int kSpiritCount = sizeof kSpirits / sizeof kSpirits[0];

// 卷十一 用事, each work with the spirits that favour it and those that forbid it, as the book
// lists them (a work of the 通书 that the book joins with a court work takes that one's list:
// 出行 行幸遣使, 移徙 般移, 会亲友 宴会, 裁衣 裁制, 修造动土 兴造动土, 剃头 整容剃头, 上册受封
// 上册进表章, 袭爵受封 施恩封拜; 立券 and 交易, 开仓库 and 出货财 share their joined list). Words in
// brackets are rules the lists state beside the spirits: [霜降后] the months from 霜降 to 立春, [雨水后]
// from 雨水 to 立夏, [立冬后] from 立冬 to 立春, [仓] 收日 母仓 六合 五富 天仓 together with 月恩 四相
// 时德 or 开日 (卷十).
struct WorkRule {
    const char* yi;
    const char* ji;
};
#define WORK_BAD_MOST "月破 平日 收日 劫煞 灾煞 月煞 月刑 月厌 四废"
const WorkRule kWorks[kActivityCount - 1] = {
    // 祭祀
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 天巫 开日 普护 福生 圣心 益后 续世", "寅日"},
    // 祈福
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 天巫 开日 普护 福生 圣心 益后 续世",
     "月建 月破 平日 收日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 游祸 天吏 四废"},
    // 求嗣
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 开日 益后 续世",
     "月建 月破 平日 收日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 游祸 天吏 四废"},
    // 上册受封
    {"天德 月德 天德合 月德合 天赦 天愿 临日 福德 开日",
     "月建 月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 四废 往亡"},
    // 上表章
    {"天德 月德 天德合 月德合 月空 天赦 天愿 临日 福德 开日 解神",
     "月建 月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 四废 往亡"},
    // 袭爵受封
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 王日 建日 吉期 天喜 开日 官日 守日 相日",
     "月破 平日 收日 满日 闭日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 四废"},
    // 会亲友
    {"天德 月德 天德合 月德合 天恩 天赦 天愿 月恩 四相 时德 王日 民日 三合 福德 天喜 开日 六合 五合",
     "月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 四废 五离 酉日"},
    // 入学
    {"成日 开日", ""},
    // 冠带
    {"定日", "月破 平日 收日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 四废 五墓 丑日"},
    // 出行
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 王日 驿马 天马 建日 吉期 天喜 开日",
     "月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 天贼 四废 五墓 往亡 巳日"},
    // 上官赴任
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 王日 官日 守日 相日 临日 建日 吉期 天喜 开日",
     "月破 平日 收日 满日 闭日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 四废 五墓 往亡"},
    // 临政亲民
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 王日 官日 守日 相日 临日 建日 吉期 天喜 开日 六仪",
     "月破 平日 收日 满日 闭日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 四废 五墓 往亡"},
    // 结婚姻
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 民日 三合 天喜 六合 五合",
     "月建 月破 平日 收日 满日 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 四废 四忌 四穷 五墓 五离 八专"},
    // 纳采问名
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 民日 三合 天喜",
     "月建 月破 平日 收日 满日 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 四废 四忌 四穷 五墓 五离 八专"},
    // 嫁娶 (不将 left out, see the help)
    {"天德 月德 天德合 月德合 天赦 天愿 三合 天喜 六合",
     "月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 厌对 大时 天吏 四废 四忌 四穷 五墓 往亡 八专 亥日"},
    // 进人口
    {"天愿 民日 三合 满日 收日 六合 天仓",
     "月破 平日 死神 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 四废 四穷 五墓 九空 往亡"},
    // 移徙
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 民日 驿马 天马 成日 开日",
     "月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 四废 五墓 归忌 往亡"},
    // 远回
    {"", "月厌 归忌"},
    // 安床
    {"危日", "月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 四废 五墓 申日"},
    // 解除
    {"天德 月德 天德合 月德合 天赦 月恩 四相 时德 除日 开日 解神 除神",
     "月建 平日 死神 收日 劫煞 灾煞 月煞 月刑 月厌 大时 游祸 天吏 死气 四废 五墓"},
    // 沐浴
    {"除日 解神 除神 亥日 子日", ""},
    // 剃头
    {"除日 解神 除神", "月建 月破 劫煞 灾煞 月煞 月刑 月厌 丁日"},
    // 整手足甲
    {"除日 解神 除神", "月建 月破 劫煞 灾煞 月煞 月刑 月厌"},
    // 求医疗病
    {"天德 月德 天德合 月德合 天赦 月恩 四相 时德 天后 除日 破日 天医 开日 解神 除神",
     "月建 平日 死神 收日 满日 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 游祸 天吏 死气 四废 五墓 往亡 未日"},
    // 疗目
    {"", "闭日"},
    // 针刺
    {"", "血支 血忌"},
    // 裁衣
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 王日 三合 满日 开日 复日", WORK_BAD_MOST},
    // 筑堤防
    {"成日 闭日", "土府 月破 平日 收日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 四废 土符 地囊"},
    // 修造动土
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 三合 开日",
     "月建 土府 月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 四废 五墓 土符 地囊"},
    // 竖柱上梁
    {"天德 月德 天德合 月德合 天赦 天愿 月恩 四相 时德 三合 开日",
     "月建 月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月厌 大时 天吏 四废 五墓"},
    // 修仓库
    {"天德 月德 天德合 月德合 天赦 天愿 三合 满日 [仓]",
     "月建 土府 月破 大耗 平日 劫煞 灾煞 月煞 月虚 月刑 月害 月厌 大时 天吏 小耗 天贼 四耗 四废 四穷 五虚 九空 "
     "土符 地囊"},
    // 鼓铸
    {"", WORK_BAD_MOST " 九焦"},
    // 苫盖
    {"", "天火 午日"},
    // 经络
    {"天愿 三合 满日 六合 五富", WORK_BAD_MOST " 月害 庚日"},
    // 酝酿
    {"天愿 三合 六合 五富", WORK_BAD_MOST " 月害 辛日"},
    // 开市
    {"天愿 民日 满日 成日 开日 五富",
     "月破 大耗 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 小耗 四耗 四废 四穷 五墓 九空"},
    // 立券
    {"天愿 民日 三合 满日 六合 五富 五合",
     "月破 大耗 平日 收日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 小耗 四耗 四废 四穷 五墓 九空 五离"},
    // 交易
    {"天愿 民日 三合 满日 六合 五富 五合",
     "月破 大耗 平日 收日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 小耗 四耗 四废 四穷 五墓 九空 五离"},
    // 纳财
    {"母仓 天愿 月恩 四相 时德 民日 三合 满日 收日 六合 五富 天仓",
     "月破 大耗 平日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 小耗 四耗 四废 四穷 九空"},
    // 开仓库
    {"月恩 四相 时德 满日 五富",
     "月建 月破 大耗 平日 收日 闭日 劫煞 灾煞 月煞 月虚 月刑 月害 月厌 大时 天吏 小耗 天贼 四耗 四废 四穷 五虚 "
     "九空 甲日"},
    // 出货财
    {"月恩 四相 时德 满日 五富",
     "月建 月破 大耗 平日 收日 闭日 劫煞 灾煞 月煞 月虚 月刑 月害 月厌 大时 天吏 小耗 天贼 四耗 四废 四穷 五虚 "
     "九空 甲日"},
    // 修置产室
    {"开日",
     "月建 土府 月破 平日 死神 收日 闭日 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 死气 四废 五墓 土符 地囊"},
    // 开渠穿井 (壬日 forbids the channel, 卯日 the well)
    {"开日", "土府 月破 平日 收日 闭日 劫煞 灾煞 月煞 月刑 月厌 四废 土符 地囊 壬日 卯日"},
    // 安碓硙
    {"三合 开日", "土府 月破 劫煞 灾煞 月煞 月刑 月厌 四废 土符 地囊"},
    // 补垣塞穴 (土府 土符 地囊 forbid the wall)
    {"满日 闭日", "月破 劫煞 灾煞 月煞 月刑 月厌 四废 九坎 土府 土符 地囊"},
    // 扫舍宇
    {"除日 除神", ""},
    // 修饰垣墙
    {"平日", "土府 月破 劫煞 灾煞 月煞 月刑 月厌 四废 土符 地囊"},
    // 平治道涂
    {"平日", "土府 月厌 土符 地囊"},
    // 破屋坏垣
    {"月破", "月建 土府 劫煞 灾煞 月煞 月刑 月厌 土符 地囊"},
    // 伐木
    {"[立冬后] 危日 午日 申日", "月建 月破 月厌 生气"},
    // 捕捉
    {"执日 收日", "往亡"},
    // 畋猎
    {"[霜降后] 执日 危日 收日", "天德 月德 天德合 月德合 天赦 生气 往亡"},
    // 取鱼
    {"[雨水后] 执日 危日 收日", "天德 月德 天德合 月德合 天赦 生气 招摇 咸池 八风 九坎 往亡 触水龙"},
    // 乘船渡水
    {"", "招摇 咸池 八风 九坎 触水龙"},
    // 栽种
    {"天德 月德 天德合 月德合 天赦 母仓 天愿 月恩 四相 时德 民日 开日 五富",
     "月建 土府 月破 平日 死神 劫煞 灾煞 月煞 月刑 月厌 地火 大时 天吏 死气 四废 五墓 九焦 土符 地囊 乙日"},
    // 牧养
    {"天德 月德 天德合 月德合 天赦 母仓 天愿 月恩 四相 时德 民日 开日 五富",
     "月破 平日 死神 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 四废 五墓"},
    // 纳畜
    {"天德 月德 天德合 月德合 天赦 母仓 天愿 民日 三合 收日 六合 五富 天仓",
     "月破 平日 死神 劫煞 灾煞 月煞 月刑 月害 月厌 大时 天吏 四废 五墓"},
    // 破土
    {"鸣吠 鸣吠对", "月建 土府 月破 平日 收日 劫煞 灾煞 月煞 月刑 月害 月厌 四废 五墓 土符 地囊 复日 重日"},
    // 安葬
    {"天德 月德 天德合 月德合 天赦 天愿 六合 鸣吠",
     "月建 月破 平日 收日 劫煞 灾煞 月煞 月刑 月害 月厌 四废 四忌 四穷 五墓 复日 重日"},
    // 启攒
    {"鸣吠对", "月建 月破 平日 收日 劫煞 灾煞 月煞 月刑 月害 月厌 四废 五墓 复日 重日"},
};
#undef WORK_BAD_MOST

// How a forbidding spirit weighs on a day (卷十).
enum Weight {
    kNext,    // this rule does not decide; read on
    kStands,  // 如常例, 犹忌: forbids, and what it forbids is not favoured
    kOnly,    // forbids only the works named (止忌 ..., 余皆不忌); none named: lifted
    kOffset,  // 凡所忌者则不注宜所宜者亦不注忌
    kNoYi,    // not forbidden, nor favoured (复日 重日 with a virtue)
    kAll,     // 诸事皆忌
};

// When `present` (any of those spirits on the day; "" always) in the months listed (branches;
// "" all), the spirit weighs `with`, else `without`. Rules are read in order, the first that
// decides holds; a spirit no rule decides forbids as usual.
struct WeightRule {
    const char* spirits;  // the forbidding spirits it is about
    const char* months;
    const char* present;
    Weight with;
    const char* only;  // for kOnly
    Weight without;
};
#define DE4 "天德 月德 天德合 月德合"
const char kHeal[] = "求医疗病";  // 止忌安抚边境选将训兵出师求医疗病: of the 通书's works only healing
const char kInYan[] = "出行 上官赴任 临政亲民 结婚姻 纳采问名 嫁娶 求医疗病 移徙 远回 栽种";
const WeightRule kWeights[] = {
    {"月建", "", DE4 " 天赦 月恩 四相", kOnly, "伐木", kStands},  // 土府 keeps the earth works
    {"月破 大耗", "子午未申", "月德 天德合 月德合", kStands, "", kAll},
    {"月破 大耗", "卯酉", "", kAll, "", kNext},
    {"平日 死神", "亥", "", kOnly, kHeal, kNext},
    {"平日 死神", "申", "天德 月德合", kOnly, kHeal, kStands},
    {"平日 死神", "卯酉", "月德", kOffset, "", kStands},
    {"平日 死神", "午", "月德合", kOffset, "", kStands},
    {"收日", "子午", "月德合", kOffset, "", kStands},
    {"收日", "酉", "月德", kOffset, "", kStands},
    {"收日", "辰未", DE4, kOnly, kHeal, kStands},
    {"满日", "寅申子午卯酉", "月德 天德合 月德合 月恩 四相", kOnly, "", kStands},
    {"闭日", "子午卯酉辰戌丑未", DE4 " 天赦 天愿", kOffset, "", kStands},
    {"劫煞", "寅申", "", kOnly, kHeal, kNext},
    {"劫煞", "巳亥", "月德 天德合", kOnly, kHeal, kStands},
    {"劫煞", "辰戌丑未", DE4, kOnly, kHeal, kOffset},
    {"劫煞", "子午卯酉", "月德 月德合", kOffset, "", kStands},
    {"灾煞 天火", "寅申巳亥", DE4, kOnly, kHeal, kOffset},
    {"灾煞 天火", "辰戌丑未", DE4, kOnly, kHeal, kStands},
    {"月煞 月虚", "卯酉", "月德 天愿", kOnly, kHeal, kOffset},
    {"月煞 月虚", "子午", "月德合", kOffset, "", kStands},
    {"月煞 月虚", "寅申巳亥辰戌丑未", DE4, kStands, "", kAll},
    {"月刑", "巳", "月德 天德合 天愿", kOnly, kHeal, kOffset},
    {"月刑", "寅辰酉亥丑戌", DE4, kOffset, "", kStands},
    {"月刑", "子卯未申", DE4, kStands, "", kAll},
    {"月害", "卯酉丑未", "天德 月德", kOnly, kHeal, kStands},
    {"月害", "辰戌", "天德合 月德合", kOffset, "", kStands},
    {"月厌 地火", "寅申丑未", "月德 天德合 月德合", kOnly, kInYan, kStands},
    {"月厌 地火", "辰戌巳亥", "天德 月德 月德合", kOffset, "", kStands},
    {"月厌 地火", "子午", "天赦", kStands, "", kAll},
    {"月厌 地火", "卯酉", "", kAll, "", kNext},
    {"大时", "寅申巳亥辰戌", "", kOnly, "", kNext},
    {"大时", "丑未", "天德 月德", kOnly, "", kStands},
    {"大时", "子午", "月德合", kOffset, "", kStands},
    {"大时", "酉", "月德", kOffset, "", kStands},
    {"天吏", "寅申巳亥", DE4, kOnly, kHeal, kStands},
    {"天吏", "辰戌丑未", DE4 " 天赦 天愿", kOffset, "", kStands},
    {"死气", "辰戌", "月厌", kStands, "", kNext},
    {"死气", "", DE4, kOnly, kHeal, kStands},
    {"小耗", "子午卯酉", "劫煞", kStands, "", kNext},
    {"小耗", "", DE4 " 天愿", kOnly, "", kStands},
    {"四耗", "辰", "天德 月德", kOnly, "", kNext},
    {"四耗", "寅申", "天德合", kOnly, "", kNext},
    {"四耗", "巳", "月德合", kOnly, "", kNext},
    {"四耗", "辰戌丑未", "三合", kOnly, "", kStands},
    {"四废", "", "月破", kAll, "", kStands},
    {"四穷", "寅", "天愿", kOnly, "", kStands},
    {"五虚 八风", "", DE4 " 六合", kOnly, "", kStands},
    {"五墓", "午子", "月德", kOnly, "", kStands},
    {"九空", "寅申子午卯酉", "月德 天德合 月德合", kOnly, "", kStands},
    {"复日 重日", "", DE4 " 天赦 六合 天愿", kNoYi, "", kStands},
    {"五离", "", DE4 " 天赦 三合 六合", kOnly, "", kStands},
    {"八专", "", "天愿", kOnly, "", kStands},
    {"厌对 招摇", "", DE4 " 天赦", kOnly, "", kStands},
};
#undef DE4

// Days on which everything is forbidden whatever else falls on them (卷十 月厌: 阴阳大会, 小会,
// 阴位, 交破, 击冲, 阳破阴冲, 阴道冲阳, 三阴, 俱错, 绝阴, 绝阳), per month from 正月.
const char* const kAllBadDays[12] = {
    "甲戌/辛酉",         "乙酉/己卯/己酉",    "戊辰/庚辰",      "己巳/癸亥/戊辰",
    "丙午/戊午/壬子",    "丁巳/癸丑",         "庚辰/乙卯",      "辛卯/己酉/己卯",
    "戊戌/甲戌",         "己亥/丁巳/戊戌",    "壬子/戊子/丙午", "癸亥/丁未",
};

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

constexpr int kWords = 40;  // enough for the longest list of names
using SpiritList = int[kWords + 1];      // indices, -1 after the last

struct Tables {
    std::uint64_t days[kSpiritCount][12] = {};  // by month from 寅, the day pillars of the spirit
    std::uint64_t allBad[12] = {};
    SpiritList yi[kActivityCount - 1], ji[kActivityCount - 1];
    bool stores[kActivityCount - 1] = {}, winter[kActivityCount - 1] = {}, frost[kActivityCount - 1] = {},
         rain[kActivityCount - 1] = {};
    SpiritList weightSpirits[sizeof kWeights / sizeof kWeights[0]], weightPresent[sizeof kWeights / sizeof kWeights[0]];
    ActivitySet weightOnly[sizeof kWeights / sizeof kWeights[0]] = {};
    // The spirits and works the rules below name.
    int store[5] = {}, storeWith[4] = {}, kind[9] = {}, open = 0, fourBans[2] = {};
    ActivitySet goods = 0, burials = 0, ground = 0, prayers = 0;
    std::pair<ActivitySet, ActivitySet> kin[14];  // a work, and the works not forbidden when it cancels
    int faults = 0;  // names and entries that could not be read
    // The rules worked out for every month, half and day pillar once, so that a day costs a look-up.
    ActivitySet dayYi[12][2][60] = {}, dayJi[12][2][60] = {};
};

int SpiritIndex(const char* text, int length) {
    for (int s = 0; s < kSpiritCount; ++s) {
        if (std::strlen(kSpirits[s].name) == static_cast<std::size_t>(length) &&
            std::strncmp(text, kSpirits[s].name, length) == 0) {
            return s;
        }
    }
    return -1;
}

// A list of names separated by spaces into `out`; the bracketed rules set the flags given.
void Spirits(const char* text, SpiritList out, Tables* t, bool* store = nullptr, bool* winter = nullptr,
             bool* frost = nullptr, bool* rain = nullptr) {
    int n = 0;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        const char* end = std::strchr(p, ' ');
        if (!end) end = p + std::strlen(p);
        const int length = static_cast<int>(end - p);
        const int s = SpiritIndex(p, length);
        auto is = [&](const char* word) {
            return std::strlen(word) == static_cast<std::size_t>(length) && std::strncmp(p, word, length) == 0;
        };
        bool* flag = is("[仓]") ? store : is("[立冬后]") ? winter : is("[霜降后]") ? frost : is("[雨水后]") ? rain : nullptr;
        if (flag) *flag = true;
        else if (s >= 0 && n < kWords) out[n++] = s;
        else ++t->faults;
        p = end;
    }
    out[n] = -1;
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

// The words of a list of activity names.
ActivitySet Works(const char* text, Tables* t) {
    ActivitySet set = 0;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        int i = -1;
        const int n = Match(p, ActivityNames, kActivityCount - 1, &i);
        if (n == 0 || (p[n] && p[n] != ' ')) {
            ++t->faults;
            while (*p && *p != ' ') ++p;
            continue;
        }
        set |= Bit(i);
        p += n;
    }
    return set;
}

// Whether the branch of month `month` (0 = 寅) is among `branches` ("" for all).
bool InMonths(const char* branches, int month) {
    if (!*branches) return true;
    const char* name = EarthlyBranches[(month + 2) % 12];
    for (const char* p = branches; *p; p += std::strlen(name)) {
        if (std::strncmp(p, name, std::strlen(name)) == 0) return true;
    }
    return false;
}

void Read(Tables* t) {
    for (int s = 0; s < kSpiritCount; ++s) {
        if (kSpirits[s].officer >= 0) {
            for (int m = 0; m < 12; ++m) {
                const int branch = (m + 2 + kSpirits[s].officer) % 12;
                t->days[s][m] = EntryPillars(EarthlyBranches[branch], static_cast<int>(std::strlen(EarthlyBranches[branch])), t);
            }
            continue;
        }
        const char* entries[12];
        int lengths[12], count = 0;
        for (const char* p = kSpirits[s].days; *p && count < 12;) {
            const char* end = std::strchr(p, ' ');
            if (!end) end = p + std::strlen(p);
            entries[count] = p;
            lengths[count++] = static_cast<int>(end - p);
            p = *end ? end + 1 : end;
        }
        if (count == 0 || 12 % count != 0) {
            ++t->faults;
            continue;
        }
        for (int m = 0; m < 12; ++m) {
            const int e = count == 4 ? m / 3 : m % count;
            t->days[s][m] = EntryPillars(entries[e], lengths[e], t);
        }
    }
    for (int m = 0; m < 12; ++m) {
        t->allBad[m] = EntryPillars(kAllBadDays[m], static_cast<int>(std::strlen(kAllBadDays[m])), t);
    }
    for (int a = 0; a < kActivityCount - 1; ++a) {
        Spirits(kWorks[a].yi, t->yi[a], t, &t->stores[a], &t->winter[a], &t->frost[a], &t->rain[a]);
        Spirits(kWorks[a].ji, t->ji[a], t);
    }
    for (std::size_t w = 0; w < sizeof kWeights / sizeof kWeights[0]; ++w) {
        Spirits(kWeights[w].spirits, t->weightSpirits[w], t);
        Spirits(kWeights[w].present, t->weightPresent[w], t);
        t->weightOnly[w] = Works(kWeights[w].only, t);
    }
    auto index = [t](const char* name) {
        const int s = SpiritIndex(name, static_cast<int>(std::strlen(name)));
        if (s < 0) ++t->faults;
        return s < 0 ? 0 : s;
    };
    const char* const stores[5] = {"收日", "母仓", "六合", "五富", "天仓"};
    const char* const storeWith[4] = {"月恩", "四相", "时德", "开日"};
    const char* const kind[9] = {"天德", "月德", "天德合", "月德合", "天赦", "天愿", "月恩", "四相", "时德"};
    for (int i = 0; i < 5; ++i) t->store[i] = index(stores[i]);
    for (int i = 0; i < 4; ++i) t->storeWith[i] = index(storeWith[i]);
    for (int i = 0; i < 9; ++i) t->kind[i] = index(kind[i]);
    t->open = index("开日");
    t->fourBans[0] = index("四忌");
    t->fourBans[1] = index("四穷");
    t->goods = Works("进人口 安床 经络 酝酿 开市 立券 交易 纳财 开仓库 出货财", t);
    t->burials = Works("破土 安葬 启攒", t);
    t->ground = Works("破土 启攒", t);
    t->prayers = Works("祈福 求嗣", t);
    // 「凡吉凶相抵不注忌甲亦不注忌乙」, the works of the 通书 in them.
    const char* const kin[14][2] = {
        {"祈福", "求嗣"},
        {"结婚姻", "冠带 纳采问名 嫁娶 进人口"},
        {"嫁娶", "冠带 结婚姻 纳采问名 进人口 移徙 安床"},
        {"移徙", "安床"},
        {"安床", "移徙"},
        {"解除", "剃头 整手足甲"},
        {"修造动土 竖柱上梁",
         "修仓库 筑堤防 鼓铸 苫盖 修置产室 开渠穿井 安碓硙 补垣塞穴 修饰垣墙 平治道涂 破屋坏垣"},
        {"开市", "立券 交易 纳财"},
        {"纳财", "开市 立券 交易"},
        {"立券 交易", "开市 纳财"},
        {"开市 立券 交易", "开仓库 出货财"},
        {"牧养", "纳畜"},
        {"纳畜", "牧养"},
        {"安葬 启攒", "安葬 启攒"},
    };
    for (int i = 0; i < 14; ++i) t->kin[i] = {Works(kin[i][0], t), Works(kin[i][1], t)};
}

struct Day {
    bool on[kSpiritCount];
    bool Any(const SpiritList list) const {
        for (const int* s = list; *s >= 0; ++s) {
            if (on[*s]) return true;
        }
        return false;
    }
    template <int N>
    bool AnyOf(const int (&spirits)[N]) const {
        for (int s : spirits) {
            if (on[s]) return true;
        }
        return false;
    }
};

// How forbidding spirit `s` weighs on the day, and for kOnly the works it still forbids.
Weight WeightOf(const Tables& t, const Day& day, int month, int s, ActivitySet* only) {
    for (std::size_t w = 0; w < sizeof kWeights / sizeof kWeights[0]; ++w) {
        bool about = false;
        for (const int* p = t.weightSpirits[w]; *p >= 0; ++p) about = about || *p == s;
        if (!about || !InMonths(kWeights[w].months, month)) continue;
        const bool met = t.weightPresent[w][0] < 0 || day.Any(t.weightPresent[w]);
        const Weight weight = met ? kWeights[w].with : kWeights[w].without;
        if (weight == kNext) continue;
        *only = met ? t.weightOnly[w] : 0;
        return weight;
    }
    return kStands;
}

// The rules applied to one month (0 = 寅), half (after its 中气 or not) and day pillar.
void Apply(const Tables& t, int month, bool late, int pillar, ActivitySet* yi, ActivitySet* ji) {
    Day day;
    for (int s = 0; s < kSpiritCount; ++s) day.on[s] = t.days[s][month] >> pillar & 1;
    *yi = *ji = 0;
    if (t.allBad[month] >> pillar & 1) {
        *ji = Bit(kNone);
        return;
    }
    // The weight of each forbidding spirit present.
    Weight weights[kSpiritCount];
    ActivitySet only[kSpiritCount] = {};
    for (int s = 0; s < kSpiritCount; ++s) {
        weights[s] = day.on[s] ? WeightOf(t, day, month, s, &only[s]) : kNext;
        if (weights[s] == kAll) {
            *ji = Bit(kNone);
            return;
        }
    }
    // 铺注条例: on days of these virtues the works of goods and beds are not forbidden where
    // favour and ban would cancel.
    const bool kind = day.AnyOf(t.kind);
    ActivitySet cancelled = 0, offsetOnly = 0;  // neither favoured nor forbidden; forbidden by a cancelling spirit only
    const bool winter = month >= 9, frost = month >= 9 || (month == 8 && late),
               rain = month == 1 || month == 2 || (month == 0 && late);
    for (int a = 0; a < kActivityCount - 1; ++a) {
        bool favoured = day.Any(t.yi[a]) || (t.stores[a] && day.AnyOf(t.store) && day.AnyOf(t.storeWith));
        if ((t.winter[a] && !winter) || (t.frost[a] && !frost) || (t.rain[a] && !rain)) favoured = false;
        bool stands = false, offset = false, noYi = false;
        for (const int* s = t.ji[a]; *s >= 0; ++s) {
            if (!day.on[*s]) continue;
            switch (weights[*s]) {
            case kStands: stands = true; break;
            case kOnly: stands = stands || (only[*s] & Bit(a)); break;
            case kOffset: offset = true; break;
            case kNoYi: noYi = true; break;
            default: break;
            }
        }
        if (stands) {
            *ji |= Bit(a);
        } else if (offset) {
            if (favoured) cancelled |= Bit(a);
            else if (!(kind && (t.goods & Bit(a)))) *ji |= Bit(a), offsetOnly |= Bit(a);
        } else if (favoured && !noYi) {
            *yi |= Bit(a);
        }
    }
    // 铺注条例: where favour and ban cancel on one work, its kin are not forbidden either, unless
    // a ban on them stands.
    for (const auto& [work, kin] : t.kin) {
        if (cancelled & work) *ji &= ~(kin & offsetOnly);
    }
    // 铺注条例: 开日 favours no burial; 四忌 四穷 no breaking of ground; 寅日 (no offering) no prayer.
    if (day.on[t.open]) *yi &= ~t.burials;
    if (day.AnyOf(t.fourBans)) *yi &= ~t.ground;
    if (PillarBranch(pillar) == 2) *yi &= ~t.prayers;
}

const Tables& TheTables() {
    static Tables* tables = new Tables;
    static std::once_flag once;
    std::call_once(once, [] {
        Read(tables);
        for (int m = 0; m < 12; ++m) {
            for (int h = 0; h < 2; ++h) {
                for (int p = 0; p < 60; ++p) Apply(*tables, m, h == 1, p, &tables->dayYi[m][h][p], &tables->dayJi[m][h][p]);
            }
        }
    });
    return *tables;
}

}  // namespace

int ActivityRuleFaults() { return TheTables().faults; }

void DayActivities(int monthBranch, bool afterMidTerm, int dayPillar, ActivitySet* yi, ActivitySet* ji) {
    const Tables& t = TheTables();
    const int month = (monthBranch + 10) % 12;
    *yi = t.dayYi[month][afterMidTerm][dayPillar];
    *ji = t.dayJi[month][afterMidTerm][dayPillar];
}

}  // namespace rilo
