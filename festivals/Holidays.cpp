#include "festivals/Holidays.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"

namespace rilo {
namespace {

const char kDelivered[] =
#include "festivals/DeliveredHolidays.inc"
    ;

// Far more than a century of arrangements; anything larger is not such a file.
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxNameBytes = 20;  // GBK; "国庆节、中秋节" takes 14

bool g_usingDelivered = true;

HolidayArrangement& Current() {
    static HolidayArrangement current = [] {
        HolidayArrangement delivered;
        int line = 0;
        std::string reason;
        delivered.Parse(kDelivered, &line, &reason);  // the build's own file; its test proves it parses
        return delivered;
    }();
    return current;
}

bool Digits(const std::string& text, std::size_t from, std::size_t count, int* value) {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    *value = v;
    return true;
}

// Strict YYYY-MM-DD of a real day, as yyyymmdd.
bool ParseDate(const std::string& text, int* date) {
    int y = 0, m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4, &y) ||
        !Digits(text, 5, 2, &m) || !Digits(text, 8, 2, &d) || !IsValidDate(y, m, d)) {
        return false;
    }
    *date = y * 10000 + m * 100 + d;
    return true;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

}  // namespace

bool IsNewerHolidayVersion(const HolidayVersion& a, const HolidayVersion& b) {
    return a.year != b.year ? a.year > b.year : a.noticeDate > b.noticeDate;
}

bool HolidayArrangement::Parse(const std::string& utf8, int* errorLine, std::string* reason) {
    auto fail = [&](int line, const char* why) {
        *errorLine = line;
        *reason = why;
        return false;
    };
    if (utf8.size() > kMaxFileBytes) return fail(0, "文件过大");
    std::string text = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? utf8.substr(3) : utf8;
    // Parsed in GBK, where every byte below 0x40 (digits, '-', '#', blanks, line ends) stands
    // for itself, so the names come out as the program shows them.
    const std::string gbk = Utf8ToGbk(text);
    if (GbkToUtf8(gbk) != text) return fail(0, "不是UTF-8文本, 或含有GBK中没有的字");

    HolidayVersion version;
    std::map<int, HolidayDay> days;
    int number = 0;
    std::size_t start = 0;
    while (start < gbk.size()) {
        std::size_t end = gbk.find('\n', start);
        if (end == std::string::npos) end = gbk.size();
        std::string line = gbk.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> fields = Fields(line);
        if (number == 1) {
            int year = 0, notice = 0;
            if (fields.size() != 3 || fields[0] != "version" || fields[1].size() != 4 ||
                !Digits(fields[1], 0, 4, &year) || !ParseDate(fields[2], &notice)) {
                return fail(1, "第一行应是版本: version 年份 通知日期 (如 version 2026 2025-11-04)");
            }
            version = {year, notice};
            continue;
        }
        if (fields.empty() || fields[0][0] == '#') continue;
        if (fields.size() != 3) return fail(number, "应是三项: 日期 休或班 名称");
        int date = 0;
        if (!ParseDate(fields[0], &date)) return fail(number, "日期不对 (应如 2026-02-15)");
        if (date / 10000 > version.year) return fail(number, "日期晚于版本所写的年份");
        HolidayDay day;
        if (fields[1] == "休") {
            day.kind = HolidayKind::kRest;
        } else if (fields[1] == "班") {
            day.kind = HolidayKind::kWork;
        } else {
            return fail(number, "第二项应是休或班");
        }
        if (fields[2].size() > kMaxNameBytes) return fail(number, "名称过长");
        day.name = fields[2];
        if (!days.emplace(date, std::move(day)).second) return fail(number, "日期重复");
    }
    if (number == 0) return fail(0, "文件是空的");
    if (days.empty()) return fail(0, "没有任何日期");

    version_ = version;
    days_.clear();
    for (auto& [date, day] : days) days_.push_back({date, std::move(day)});
    return true;
}

HolidayDay HolidayArrangement::Find(int year, int month, int day) const {
    const int date = year * 10000 + month * 100 + day;
    auto found = std::lower_bound(days_.begin(), days_.end(), date,
                                  [](const Entry& e, int d) { return e.date < d; });
    return found != days_.end() && found->date == date ? found->day : HolidayDay();
}

const HolidayArrangement& Holidays() { return Current(); }

const char* DeliveredHolidayText() { return kDelivered; }

void UseDeliveredHolidays() {
    if (g_usingDelivered) return;  // rilocal starts every run here; the parse is not free
    g_usingDelivered = true;
    int line = 0;
    std::string reason;
    Current().Parse(kDelivered, &line, &reason);
}

HolidayLoad ChooseHolidays(const std::string& utf8) {
    HolidayLoad load;
    HolidayArrangement file;
    int line = 0;
    std::string reason;
    if (!file.Parse(utf8, &line, &reason)) {
        load.damaged = true;
        load.message = "节假日文件holidays.txt有误";
        if (line > 0) load.message += "(第" + std::to_string(line) + "行)";
        load.message += ": " + reason + "。此文件未被使用, 仍用程序自带的节假日安排(至" +
                        std::to_string(Holidays().version().year) + "年)。";
        return load;
    }
    if (IsNewerHolidayVersion(file.version(), Holidays().version())) {
        Current() = std::move(file);
        g_usingDelivered = false;
        load.usedFile = true;
    }
    return load;
}

HolidayLoad LoadHolidays(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return HolidayLoad();
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) {
        // One byte past the limit is enough to refuse an oversized file.
        text.resize(kMaxFileBytes + 1);
        in.read(&text[0], static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (!in && !in.eof()) {
        HolidayLoad load;
        load.damaged = true;
        load.message = "节假日文件holidays.txt不能读取, 仍用程序自带的节假日安排。";
        return load;
    }
    return ChooseHolidays(text);
}

HolidayDay DayHoliday(int year, int month, int day) {
    // A later year's notice may add days off and make-up workdays anywhere in it, so an
    // ordinary-looking day there is only not known yet.
    if (year > Holidays().version().year) {
        HolidayDay unknown;
        unknown.unpublishedYear = year;
        return unknown;
    }
    return Holidays().Find(year, month, day);
}

std::string HolidayText(const HolidayDay& holiday) {
    switch (holiday.kind) {
        case HolidayKind::kRest: return holiday.name + "假期";
        case HolidayKind::kWork: return holiday.name + "调休上班";
        case HolidayKind::kNone: break;
    }
    if (holiday.unpublishedYear != 0) return std::to_string(holiday.unpublishedYear) + "年的节假日安排尚未发布";
    return "";
}

std::string HolidayBadge(HolidayKind kind) {
    switch (kind) {
        case HolidayKind::kRest: return "休";
        case HolidayKind::kWork: return "班";
        case HolidayKind::kNone: break;
    }
    return "";
}

}  // namespace rilo
