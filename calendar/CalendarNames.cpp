#include "calendar/CalendarNames.h"

#include "calendar/LunarCalendar.h"

namespace rilo {

const char* const ChineseNumerals[13] = {"日", "一", "二", "三", "四", "五", "六",
                                         "七", "八", "九", "十", "十一", "十二"};
const char* const LunarDayTens[3] = {"初", "十", "廿"};
const char* const LunarMonthNames[12] = {"正月", "二月", "三月", "四月",   "五月",   "六月",
                                         "七月", "八月", "九月", "十月", "十一月", "十二月"};
const char* const WeekdayNames[7] = {"星期日", "星期一", "星期二", "星期三",
                                     "星期四", "星期五", "星期六"};
const char* const WeekdayShortNames[7] = {"日", "一", "二", "三", "四", "五", "六"};
const char* const HeavenlyStems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char* const EarthlyBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳",
                                         "午", "未", "申", "酉", "戌", "亥"};
const char* const ZodiacAnimals[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                       "马", "羊", "猴", "鸡", "狗", "猪"};
const char* const ConstellationNames[12] = {"白羊座", "金牛座", "双子座", "巨蟹座",
                                            "狮子座", "处女座", "天秤座", "天蝎座",
                                            "射手座", "魔羯座", "水瓶座", "双鱼座"};
const char* const SolarTermNames[24] = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

std::string LunarDayName(int lunarDay) {
    if (lunarDay < 1 || lunarDay > 30) return std::string();
    if (lunarDay == 10) return "初十";
    if (lunarDay == 20) return "二十";
    if (lunarDay == 30) return "三十";
    return std::string(LunarDayTens[lunarDay / 10]) + ChineseNumerals[lunarDay % 10];
}

std::string LunarMonthName(int lunarMonth) {
    if (lunarMonth < 1 || lunarMonth > 12) return std::string();
    return LunarMonthNames[lunarMonth - 1];
}

std::string LunarMonthOpeningLabel(int lunarMonth, int leap, int length) {
    if (lunarMonth < 1 || lunarMonth > 12) return std::string();
    std::string label = leap ? "闰" : "";
    label += ChineseNumerals[lunarMonth];
    label += length == 30 ? "月大" : "月小";
    return label;
}

std::string LunarDayLabel(int year, int month, int day) {
    const LunarDate d = SolarToLunar(year, month, day);
    if (d.month == 0) return std::string();
    if (d.day != 1) return LunarDayName(d.day);
    // The first day names the month it opens, with that month's length.
    return LunarMonthOpeningLabel(d.month, d.leap, d.leap ? LunarLeapDays(d.year) : LunarMonthDays(d.year, d.month));
}

std::string WeekdayName(int weekday) {
    return (weekday >= 0 && weekday <= 6) ? WeekdayNames[weekday] : "";
}

std::string WeekdayShortName(int weekday) {
    return (weekday >= 0 && weekday <= 6) ? WeekdayShortNames[weekday] : "";
}

std::string LunarDateText(int lunarMonth, int lunarDay, int leap, bool markLeap) {
    std::string text = (leap && markLeap) ? "闰" : "";
    return text + LunarMonthName(lunarMonth) + LunarDayName(lunarDay);
}

}  // namespace rilo
