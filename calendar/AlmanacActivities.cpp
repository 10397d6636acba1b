// 宜忌 by the traditional rules of the almanac's rule books as the common almanacs use them:
// the day's officer (建除) gives what it favours and forbids, the yellow-road spirits add
// worship and prayer, the black-road spirits forbid weddings and burials, and the 彭祖 taboos
// of the day's stem and branch are added to what is forbidden. What is forbidden is never
// also favoured.
#include <initializer_list>

#include "calendar/Almanac.h"
#include "calendar/AlmanacNames.h"

namespace rilo {

enum Activity {
    kJiSi, kQiFu, kQiuSi, kKaiGuang, kZhaiJiao, kDingMeng, kNaCai, kJiaQu, kCaiYi, kGuanJi,
    kHuiQinYou, kJinRenKou, kChuXing, kFuRen, kYiXi, kRuZhai, kAnChuang, kJieChu, kQiuYi, kZhiBing,
    kMuYu, kLiFa, kSaoShe, kXiuZao, kDongTu, kQiJi, kShuZhu, kShangLiang, kAnMen, kZuoZao,
    kJueJing, kGaiWu, kKaiShi, kJiaoYi, kLiQuan, kNaCai2, kKaiCang, kChuHuoCai, kZhiChan, kZaiZhong,
    kNaChu, kMuYang, kJingLuo, kYunNiang, kBuZhuo, kTianLie, kQuYu, kJieWang, kFaMu, kPoWu,
    kHuaiYuan, kSaiXue, kPingZhi, kRuLian, kYiJiu, kPoTu, kAnZang, kQiZuan, kXiuFen, kCiSong,
};
static_assert(kCiSong + 1 == kActivityCount, "one name per activity");

const char* const ActivityNames[kActivityCount] = {
    "祭祀", "祈福", "求嗣", "开光", "斋醮", "订盟", "纳采", "嫁娶", "裁衣", "冠笄",
    "会亲友", "进人口", "出行", "赴任", "移徙", "入宅", "安床", "解除", "求医", "治病",
    "沐浴", "理发", "扫舍", "修造", "动土", "起基", "竖柱", "上梁", "安门", "作灶",
    "掘井", "盖屋", "开市", "交易", "立券", "纳财", "开仓", "出货财", "置产", "栽种",
    "纳畜", "牧养", "经络", "酝酿", "捕捉", "畋猎", "取渔", "结网", "伐木", "破屋",
    "坏垣", "塞穴", "平治道涂", "入殓", "移柩", "破土", "安葬", "启钻", "修坟", "词讼",
};

namespace {

constexpr ActivitySet Set(std::initializer_list<Activity> list) {
    ActivitySet s = 0;
    for (const Activity a : list) s |= ActivitySet(1) << a;
    return s;
}

struct OfficerRule {
    ActivitySet yi, ji;
};

// 建 除 满 平 定 执 破 危 成 收 开 闭.
const OfficerRule kOfficerRules[12] = {
    {Set({kChuXing, kFuRen, kHuiQinYou, kGuanJi, kJiSi, kQiFu}),
     Set({kDongTu, kPoTu, kKaiCang, kJueJing, kAnZang})},
    {Set({kJieChu, kMuYu, kSaoShe, kQiuYi, kZhiBing, kJiSi, kPoWu}),
     Set({kFuRen, kKaiShi, kYiXi, kJiaQu})},
    {Set({kJiSi, kQiFu, kJiaQu, kKaiShi, kJiaoYi, kNaCai2, kCaiYi, kNaChu}),
     Set({kQiuYi, kZhiBing, kZaiZhong, kDongTu, kFuRen, kAnZang})},
    {Set({kJiSi, kPingZhi, kXiuZao, kSaiXue}),
     Set({kZaiZhong, kJueJing, kYiXi, kRuZhai, kKaiShi})},
    {Set({kJiSi, kQiFu, kDingMeng, kNaCai, kJiaQu, kJiaoYi, kLiQuan, kHuiQinYou, kNaChu}),
     Set({kCiSong, kChuXing, kZaiZhong, kQiuYi})},
    {Set({kJiSi, kQiFu, kQiuSi, kBuZhuo, kTianLie, kLiQuan, kJiaQu}),
     Set({kKaiShi, kJiaoYi, kChuXing, kYiXi, kChuHuoCai, kKaiCang})},
    {Set({kPoWu, kHuaiYuan, kQiuYi, kZhiBing}),
     Set({kJiaQu, kNaCai, kDingMeng, kChuXing, kKaiShi, kYiXi, kRuZhai, kXiuZao, kDongTu, kAnZang})},
    {Set({kJiSi, kQiFu, kAnChuang, kJiaoYi, kNaChu}),
     Set({kChuXing, kJiaQu, kYiXi, kRuZhai})},
    {Set({kJiSi, kQiFu, kJiaQu, kRuZhai, kYiXi, kKaiShi, kJiaoYi, kLiQuan, kNaCai2, kXiuZao, kDongTu,
          kChuXing, kQiuYi}),
     Set({kCiSong})},
    {Set({kNaCai2, kZaiZhong, kBuZhuo, kQuYu, kNaChu, kJiaQu, kKaiShi, kJiaoYi}),
     Set({kChuXing, kAnZang, kPoTu, kQiuYi, kZhiBing})},
    {Set({kJiSi, kQiFu, kKaiGuang, kKaiShi, kJiaoYi, kChuXing, kRuZhai, kYiXi, kJiaQu, kXiuZao, kDongTu,
          kQiuSi, kFuRen, kAnChuang}),
     Set({kAnZang, kPoTu, kFaMu, kCiSong})},
    {Set({kJiSi, kQiFu, kSaiXue, kXiuZao, kAnZang, kPoTu}),
     Set({kKaiShi, kChuXing, kQiuYi, kZhiBing, kJiaQu, kYiXi, kRuZhai})},
};

// 彭祖百忌 read as activities: 甲不开仓, 乙不栽植, 丙不修灶, 丁不剃头, 戊不受田, 己不破券,
// 庚不经络, 辛不合酱, 壬不泱水, 癸不词讼; 子不问卜, 丑不冠带, 寅不祭祀, 卯不穿井, 辰不哭泣,
// 巳不远行, 午不苫盖, 未不服药, 申不安床, 酉不会客, 戌不吃犬, 亥不嫁娶.
const ActivitySet kStemTaboos[10] = {
    Set({kKaiCang}), Set({kZaiZhong}), Set({kZuoZao}), Set({kLiFa}), Set({kZhiChan}),
    Set({kLiQuan}),  Set({kJingLuo}),  Set({kYunNiang}), Set({kJueJing}), Set({kCiSong}),
};
const ActivitySet kBranchTaboos[12] = {
    0,          Set({kGuanJi}), Set({kJiSi}),    Set({kJueJing}), 0,                  Set({kChuXing}),
    Set({kGaiWu}), Set({kQiuYi, kZhiBing}), Set({kAnChuang}), Set({kHuiQinYou}), 0, Set({kJiaQu}),
};

}  // namespace

void DayActivities(int dayPillar, int officer, int spirit, ActivitySet* yi, ActivitySet* ji) {
    ActivitySet good = kOfficerRules[officer].yi, bad = kOfficerRules[officer].ji;
    if (IsYellowRoad(spirit)) {
        good |= Set({kJiSi, kQiFu});
    } else {
        bad |= Set({kJiaQu, kAnZang});
    }
    bad |= kStemTaboos[PillarStem(dayPillar)] | kBranchTaboos[PillarBranch(dayPillar)];
    *yi = good & ~bad;
    *ji = bad;
}

}  // namespace rilo
