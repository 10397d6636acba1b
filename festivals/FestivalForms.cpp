#include "festivals/FestivalForms.h"

#include <cstdio>
#include <memory>

#include "base/TextCodec.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "store/Database.h"

namespace rilo {

namespace {

constexpr int kMonths = 12;
constexpr int kGregorianDays = 31;
constexpr int kLunarDays = 30;  // then "最后一天"
constexpr int kWeekNumbers = 6;
constexpr int kWeekdays = 7;
constexpr int kPriorities = 3;
constexpr int kLeapYear = 2000;  // a year in which every Gregorian day of the year exists

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

int InRangeOrFirst(int index, int count) { return index >= 0 && index < count ? index : 0; }


// An integer as the user may type it: digits with an optional sign and spaces around. Longer
// digit strings than any year are still integers, just out of range.
bool ParseInteger(const std::string& typed, long long* value) {
    const std::string text = TrimSpaces(typed);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        if (v < 1000000000LL) v = v * 10 + (text[i] - '0');
    }
    *value = negative ? -v : v;
    return true;
}

std::string DatabaseReason() {
    const std::string& reason = MainDatabase().LastError();
    return reason.empty() ? std::string("未知错误") : reason;
}

}  // namespace

std::string FestivalTypeText(int type) {
    switch (type) {
    case kFestivalGregorian:
        return "阳历";
    case kFestivalLunar:
        return "农历";
    case kFestivalWeekday:
        return "星期";
    default:
        return std::string();
    }
}

std::string FestivalDateText(const FestivalRecord& r) {
    switch (r.type) {
    case kFestivalGregorian:
        return Format("阳历 %02d 月 %02d 日", r.month, r.day);
    case kFestivalLunar:
        if (r.day == 0) return Format("农历 %02d 月 最后一天", r.month);
        return Format("农历 %02d 月 %02d 日", r.month, r.day);
    case kFestivalWeekday:
        if (r.weekNumber == kLastWeekday || r.weekNumber == kSecondToLastWeekday) {
            return Format("每年 %02d 月 倒数第 %d 个%s", r.month, r.weekNumber - 4, WeekdayName(r.weekday).c_str());
        }
        return Format("每年 %02d 月 第 %d 个%s", r.month, r.weekNumber, WeekdayName(r.weekday).c_str());
    default:
        return std::string();
    }
}

std::vector<std::string> FestivalListCells(const FestivalRecord& r) {
    return {std::string(),
            r.name,
            Format("%04d", r.beginYear),
            FestivalTypeText(r.type),
            FestivalDateText(r),
            FestivalPriorityText(r.order),
            r.enabled != 0 ? "有效" : "无效"};
}

std::vector<std::string> FestivalMonthChoices() {
    std::vector<std::string> choices;
    for (int m = 1; m <= kMonths; ++m) choices.push_back(Format("%d月", m));
    return choices;
}

std::vector<std::string> FestivalDayChoices(int type) {
    std::vector<std::string> choices;
    const int days = type == kFestivalLunar ? kLunarDays : kGregorianDays;
    for (int d = 1; d <= days; ++d) choices.push_back(Format("%d日", d));
    if (type == kFestivalLunar) choices.push_back("最后一天");
    return choices;
}

std::vector<std::string> FestivalWeekNumberChoices() {
    std::vector<std::string> choices;
    for (int n = 1; n <= 4; ++n) choices.push_back(Format("第%d个", n));
    choices.push_back("倒数第1个");
    choices.push_back("倒数第2个");
    return choices;
}

std::vector<std::string> FestivalPriorityChoices() { return {"高", "中", "低"}; }

int FestivalMonthIndex(int month) { return InRangeOrFirst(month - 1, kMonths); }

int FestivalDayIndex(int type, int day) {
    if (type == kFestivalLunar && day == 0) return kLunarDays;
    return InRangeOrFirst(day - 1, type == kFestivalLunar ? kLunarDays : kGregorianDays);
}

int FestivalDayOfIndex(int type, int index) {
    if (type == kFestivalLunar && index == kLunarDays) return 0;
    return index + 1;
}

int FestivalWeekNumberIndex(int weekNumber) { return InRangeOrFirst(weekNumber - 1, kWeekNumbers); }

int FestivalWeekdayIndex(int weekday) { return InRangeOrFirst(weekday, kWeekdays); }

int PriorityIndexOfOrder(int order) {
    if (order == kOrderHigh) return 0;
    if (order == kOrderLow) return 2;
    return 1;
}

std::uint8_t OrderOfPriorityIndex(int index, int storedOrder) {
    if (index == PriorityIndexOfOrder(storedOrder)) return static_cast<std::uint8_t>(storedOrder);
    return static_cast<std::uint8_t>(2 * InRangeOrFirst(index, kPriorities) + 1);
}

FestivalRecord NewFestivalRecord(int type) {
    FestivalRecord r;
    r.type = static_cast<std::uint8_t>(type);
    // Shown from the start: a festival added and saved unchanged is to appear in the calendar.
    r.enabled = 1;
    r.colour = kNewFestivalColour;
    r.beginYear = 0;
    r.month = 1;
    r.day = 1;
    r.weekNumber = 1;
    r.weekday = 0;
    r.order = kOrderMedium;
    return r;
}

FestivalForm FestivalFormOf(const FestivalRecord& r, int type) {
    FestivalForm form;
    form.name = r.name;
    form.shown = r.enabled != 0 ? 1 : 0;
    form.beginYear = std::to_string(r.beginYear);
    form.colour = r.colour;
    form.monthIndex = FestivalMonthIndex(r.month);
    form.dayIndex = FestivalDayIndex(type, r.day);
    form.weekNumberIndex = FestivalWeekNumberIndex(r.weekNumber);
    form.weekdayIndex = FestivalWeekdayIndex(r.weekday);
    form.priorityIndex = PriorityIndexOfOrder(r.order);
    return form;
}

std::string ValidateFestivalForm(const FestivalForm& form, int type) {
    if (TrimSpaces(form.name).empty()) return "请填入节日名称。";
    if (form.name.size() > kFestivalNameInputBytes) return Format("请填入不多于%d个的字符。", int(kFestivalNameInputBytes));
    long long year = 0;
    if (!ParseInteger(form.beginYear, &year)) return "请键入一个整数。";
    if (year < 0 || year > kLastBeginYear) return Format("开始年份请键入 0 到 %d 之间的整数。", kLastBeginYear);
    if (type == kFestivalGregorian) {
        const int month = form.monthIndex + 1;
        const int day = FestivalDayOfIndex(type, form.dayIndex);
        if (day > DaysInMonth(kLeapYear, month)) return Format("%d月没有%d日, 请另选节日日期。", month, day);
    }
    return std::string();
}

FestivalRecord FestivalFromForm(const FestivalForm& form, int type, const FestivalRecord& previous) {
    FestivalRecord r = previous;
    long long year = 0;
    ParseInteger(form.beginYear, &year);
    r.type = static_cast<std::uint8_t>(type);
    r.enabled = form.shown != 0 ? 1 : 0;
    r.name = form.name;
    r.beginYear = static_cast<std::uint16_t>(year);
    r.month = static_cast<std::uint8_t>(form.monthIndex + 1);
    r.colour = form.colour;
    r.order = OrderOfPriorityIndex(form.priorityIndex, previous.order);
    if (type == kFestivalWeekday) {
        r.weekNumber = static_cast<std::uint8_t>(form.weekNumberIndex + 1);
        r.weekday = static_cast<std::uint8_t>(form.weekdayIndex);
    } else {
        r.day = static_cast<std::uint8_t>(FestivalDayOfIndex(type, form.dayIndex));
    }
    return r;
}

bool StoreNewFestival(const FestivalRecord& record, std::int32_t* id, std::string* error) {
    FestivalRecord* added = AddFestival(std::make_unique<FestivalRecord>(record));
    if (!added) {
        if (error) *error = DatabaseReason();
        return false;
    }
    if (id) *id = added->id;
    return true;
}

bool StoreEditedFestival(const FestivalRecord& edited, std::string* error) {
    if (!FindFestival(edited.id)) {
        if (error) *error = "该节日已经不存在";
        return false;
    }
    // The row first, from a copy: a refused write leaves memory as the file is. A stored one
    // replaces the held record.
    FestivalRecord written = edited;
    if (!UpdateFestival(written)) {
        if (error) *error = DatabaseReason();
        return false;
    }
    return true;
}

bool RemoveFestival(std::int32_t id, std::string* error) {
    if (DeleteFestival(id)) return true;
    if (error) *error = DatabaseReason();
    return false;
}

}  // namespace rilo
