#include "cli/Rilocal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "base/TextCodec.h"
#include "cli/RilocalViews.h"
#include "calendar/Almanac.h"
#include "calendar/AlmanacNames.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"
#include "calendar/SolarTerms.h"
#include "festivals/CalendarExport.h"
#include "festivals/Festivals.h"
#include "festivals/Holidays.h"
#include "reminders/Scheduling.h"
#include "store/Database.h"
#include "sync/Subscriptions.h"

namespace rilo {
namespace {

const char kUsage[] =
    "usage: rilocal [--db FILE] [-m] [-w] [-y | -3] [[month] YEAR [MONTH]] | day YYYY-MM-DD | dump [--almanac] FROM TO"
    " | ics --db FILE FROM TO | --db FILE sync --url URL --user USER --password-file FILE | --db FILE import FILE.ics"
    " | --help | --version";

// Every command and option with an example; the README's rilocal section shows the same table.
const char kHelp[] =
    "rilocal: the lunar calendar of RiloCalendar in a terminal, 1900 ... 2100\n"
    "\n"
    "  rilocal\n"
    "        this month: day numbers over lunar labels and solar terms\n"
    "  rilocal 2033 12\n"
    "        any month (also: rilocal month 2033 12)\n"
    "  rilocal 2027\n"
    "        a whole year, three months across (also: rilocal -y 2027, --year)\n"
    "  rilocal -y\n"
    "        this year\n"
    "  rilocal -3\n"
    "        last, this and next month (rilocal -3 2033 12: around that month;\n"
    "        also: --three)\n"
    "  rilocal -m 2033 12\n"
    "        weeks from Monday, in any calendar view (also: --monday)\n"
    "  rilocal -w 2027\n"
    "        week numbers at the left, in any calendar view (also: --week-numbers)\n"
    "  rilocal day 2009-06-23\n"
    "        the facts and the almanac of one day\n"
    "  rilocal dump 2024-01-01 2024-12-31\n"
    "        one tab-separated line per day (1900-01-31 ... 2101-01-28)\n"
    "  rilocal dump --almanac 2024-01-01 2024-01-31\n"
    "        the same with the almanac's columns\n"
    "  rilocal --db RiloCalendar.dll 2024 2\n"
    "        any view, day or dump with the festivals and reminders of a calendar\n"
    "        database, which is opened read-only\n"
    "  rilocal ics --db RiloCalendar.dll 2025-01-01 2025-12-31\n"
    "        an iCalendar file of the festivals and yearly reminders\n"
    "  rilocal --db RiloCalendar.dll sync --url https://dav.example.com/ --user li\n"
    "          --password-file pass.txt [--calendar NAME] [--timeout SECONDS]\n"
    "          [--festivals]\n"
    "        two-way sync of the reminders with a CalDAV calendar; --festivals\n"
    "        also puts this and next year's festivals up as a calendar of their own\n"
    "  rilocal --db RiloCalendar.dll import birthdays.ics\n"
    "        the events of a calendar file as reminders\n"
    "  rilocal -h\n"
    "        this text (also: --help)\n"
    "  rilocal -V\n"
    "        the program's version and the holidays' (also: --version)\n"
    "\n"
    "Week numbers (-w): weeks from Sunday are counted as everywhere in the\n"
    "program (第N周): week 1 holds January 1, each week runs Sunday to Saturday.\n"
    "With -m they are ISO 8601 weeks: Monday to Sunday, week 1 holding the\n"
    "year's first Thursday.\n"
    "\n"
    "Marks: 休 a day off, 班 a make-up workday, * a day with a reminder (--db).\n"
    "The year and three-month views write one character under a day: the lunar\n"
    "day's last numeral (十 廿 卅 for the 10th, 20th and 30th), the month's name\n"
    "on its first day (正 二 ... 十 冬 腊, 闰 for a leap month), or 休 or 班;\n"
    "a + after a day's number marks a solar term or a festival, and each\n"
    "month's solar terms are named below it.\n"
    "\n"
    "In a terminal, unless NO_COLOR is set, today is shown in reverse video,\n"
    "weekends in red, solar terms in green and festivals in magenta; a pipe or\n"
    "a file gets plain text.\n"
    "\n"
    "Exit status: 0 done, 1 the sync failed, 2 bad input.\n";

CliResult Fail(const std::string& message) {
    CliResult r;
    r.exitCode = 2;
    r.err = "rilocal: " + message + "\n" + kUsage + "\n";
    return r;
}

bool ParseNumber(const std::string& text, int minDigits, int maxDigits, int* value) {
    if (static_cast<int>(text.size()) < minDigits || static_cast<int>(text.size()) > maxDigits) {
        return false;
    }
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

std::string Format(const char* fmt, int a, int b = 0, int c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

std::string DayFacts(const CliDate& date, const DayData& data) {
    const int y = date.year, m = date.month, d = date.day;
    const LunarDate lunar = SolarToLunar(y, m, d);
    const int term = SolarTermOfDay(y, m, d);
    std::string out;
    out += "公历  " + Format("%d年%d月%d日 ", y, m, d) + WeekdayName(DayOfWeek(y, m, d)) + "\n";
    out += "周数  " + Format("第%d周", WeekOfYear(y, m, d)) + "\n";
    out += "农历  " + Format("%d年", lunar.year) + LunarDateText(lunar.month, lunar.day, lunar.leap, true) + "\n";
    out += "年份  " + YearStemBranch(lunar.year) + "年  " + YearAnimal(lunar.year) + "年\n";
    out += "星座  " + ConstellationOf(m, d) + "\n";
    out += "节气  " + (term ? SolarTermName(term) : std::string("无")) + "\n";
    const HolidayDay day = DayHoliday(y, m, d);
    const std::string holiday = day.unpublishedYear != 0 ? std::string("尚未发布") : HolidayText(day);
    out += "假日  " + (holiday.empty() ? std::string("无") : holiday) + "\n";
    out += AlmanacLines(y, m, d);
    if (!data.withDatabase()) return out;

    const std::vector<FestivalItem> festivals = data.Festivals(y, m, d);
    if (festivals.empty()) out += "节日  无\n";
    for (std::size_t i = 0; i < festivals.size(); ++i) {
        out += (i == 0 ? "节日  " : "      ") + festivals[i].name + "\n";
    }
    const std::vector<DayReminderEntry> reminders = data.Reminders(y, m, d);
    if (reminders.empty()) out += "提醒  无\n";
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        out += (i == 0 ? "提醒  [" : "      [") + ReminderTimeText(reminders[i].time, 1) + "] " +
               reminders[i].subject + (reminders[i].fired ? " (已提醒)" : "") + "\n";
    }
    // Subscribed events only where there are some: the lines above stay as they always were.
    const std::vector<LayerEntry> subscribed = Subscriptions().Day(y, m, d);
    for (std::size_t i = 0; i < subscribed.size(); ++i) {
        const LayerEntry& e = subscribed[i];
        out += std::string(i == 0 ? "订阅  [" : "      [") + (e.allDay ? std::string("全天") : ReminderTimeText(e.start, 1)) +
               "] " + e.subject + " (" + e.subscriptionName + ")\n";
    }
    return out;
}

// Every name a dump line can hold, converted to UTF-8 once, so that a line only copies bytes.
class DumpTexts {
public:
    DumpTexts() {
        for (int d = 2; d <= 30; ++d) days_[d] = GbkToUtf8(LunarDayName(d));
        for (int leap = 0; leap <= 1; ++leap) {
            for (int m = 1; m <= 12; ++m) {
                for (int length = 29; length <= 30; ++length) {
                    openings_[leap][m][length - 29] = GbkToUtf8(LunarMonthOpeningLabel(m, leap, length));
                }
            }
        }
        // Both cycles start again at a 甲子 year; 1984 is one.
        for (int i = 0; i < 60; ++i) years_[i] = GbkToUtf8(YearStemBranch(kCycleStart + i));
        for (int i = 0; i < 12; ++i) animals_[i] = GbkToUtf8(YearAnimal(kCycleStart + i));
        for (int i = 0; i < 12; ++i) constellations_[i] = GbkToUtf8(ConstellationNames[i]);
        rest_ = GbkToUtf8(HolidayBadge(HolidayKind::kRest));
        work_ = GbkToUtf8(HolidayBadge(HolidayKind::kWork));
    }

    const std::string& Label(const LunarDate& d) const {
        if (d.day != 1) return days_[d.day];
        const int length = d.leap ? LunarLeapDays(d.year) : LunarMonthDays(d.year, d.month);
        return openings_[d.leap][d.month][length - 29];
    }
    const std::string& YearName(int lunarYear) const { return years_[Cycle(lunarYear, 60)]; }
    const std::string& Animal(int lunarYear) const { return animals_[Cycle(lunarYear, 12)]; }
    const std::string& Constellation(int month, int day) const {
        const int i = ConstellationIndex(month, day);
        return i < 0 ? empty_ : constellations_[i];
    }
    const std::string& Holiday(HolidayKind kind) const {
        return kind == HolidayKind::kRest ? rest_ : kind == HolidayKind::kWork ? work_ : empty_;
    }

private:
    static constexpr int kCycleStart = 1984;
    static int Cycle(int year, int length) {
        const int r = (year - kCycleStart) % length;
        return r < 0 ? r + length : r;
    }

    std::string days_[31];
    std::string openings_[2][13][2];
    std::string years_[60];
    std::string animals_[12];
    std::string constellations_[12];
    std::string rest_, work_;
    std::string empty_;
};

// Decimal digits without printf's format parsing: the dump writes seven numbers a line.
char* PutNumber(char* p, int value, int width = 1) {
    char digits[12];
    int n = 0;
    unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0) *p++ = '-';
    for (int i = n; i < width; ++i) *p++ = '0';
    while (n > 0) *p++ = digits[--n];
    return p;
}

char* Put(char* p, const std::string& text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// The almanac's names in UTF-8, converted once.
class AlmanacTexts {
public:
    AlmanacTexts() {
        for (int i = 0; i < 60; ++i) pillars_[i] = GbkToUtf8(PillarName(i));
        for (int i = 0; i < 60; ++i) {
            pengZu_[i] = GbkToUtf8(std::string(PengZuStemTaboos[PillarStem(i)]) + " " +
                                   PengZuBranchTaboos[PillarBranch(i)]);
        }
        Convert(OfficerNames, officers_);
        Convert(DaySpiritNames, spirits_);
        Convert(MansionNames, mansions_);
        Convert(ZodiacAnimals, animals_);
        Convert(ShaNames, sha_);
        Convert(DirectionNames, directions_);
        Convert(NineStarNames, stars_);
        Convert(PentadNames, pentads_);
        AlmanacDay day;
        for (int period = 1; period <= 3; ++period) {
            for (int n = 1; n <= 20; ++n) {
                day.fu3 = static_cast<FuPeriod>(period);
                day.fuDay = n;
                fu_[period][n] = GbkToUtf8(FuNineText(day));
            }
        }
        day.fu3 = FuPeriod::kNone;
        for (int nine = 1; nine <= 9; ++nine) {
            for (int n = 1; n <= 9; ++n) {
                day.nine = nine;
                day.nineDay = n;
                nine_[nine][n] = GbkToUtf8(FuNineText(day));
            }
        }
    }
    std::string pillars_[60], pengZu_[60], officers_[12], spirits_[12], mansions_[28], animals_[12], sha_[4],
        directions_[8], stars_[9], pentads_[72];

    // The same few sets come back all the time.
    const std::string& Activities(ActivitySet set) {
        auto found = activities_.find(set);
        if (found == activities_.end()) found = activities_.emplace(set, GbkToUtf8(ActivitiesText(set))).first;
        return found->second;
    }
    const std::string& FuNine(const AlmanacDay& day) const {
        if (day.fu3 != FuPeriod::kNone) return fu_[static_cast<int>(day.fu3)][day.fuDay];
        return nine_[day.nine][day.nineDay];
    }

private:
    template <std::size_t N>
    static void Convert(const char* const (&names)[N], std::string (&out)[N]) {
        for (std::size_t i = 0; i < N; ++i) out[i] = GbkToUtf8(names[i]);
    }
    std::unordered_map<ActivitySet, std::string> activities_;
    std::string fu_[4][21], nine_[10][10];  // [0][0]: neither
};

void AppendAlmanac(int y, int m, int d, AlmanacTexts& texts, std::string* out) {
    const AlmanacDay a = AlmanacOf(y, m, d);
    const std::string* columns[] = {
        &texts.pillars_[a.yearPillar], &texts.pillars_[a.monthPillar], &texts.pillars_[a.dayPillar],
        &texts.pillars_[a.hourPillar0], &texts.officers_[a.officer], &texts.spirits_[a.spirit],
        &texts.mansions_[a.mansion], &texts.animals_[PillarBranch(a.clashPillar)], &texts.sha_[a.sha],
        &texts.pengZu_[a.dayPillar], &texts.directions_[a.xi], &texts.directions_[a.fu], &texts.directions_[a.cai],
        &texts.stars_[a.nineStar - 1], &texts.FuNine(a), &texts.pentads_[a.pentad], &texts.Activities(a.yi),
        &texts.Activities(a.ji)};
    // Written straight into the output: the long 忌 lists make a line some 500 bytes, which a
    // copy through a buffer of its own would move twice.
    std::size_t size = std::size(columns) + 1 + (a.term ? 5 : 0);
    for (const std::string* column : columns) size += column->size();
    const std::size_t at = out->size();
    out->resize(at + size);
    char* p = &(*out)[at];
    for (const std::string* column : columns) {
        *p++ = '\t';
        std::memcpy(p, column->data(), column->size());
        p += column->size();
    }
    *p++ = '\t';
    if (a.term) {
        p = PutNumber(p, a.termMinute / 60, 2);
        *p++ = ':';
        p = PutNumber(p, a.termMinute % 60, 2);
    }
}

// The days first ... last, one line each, written into `out` (UTF-8) as they are made; with
// `write`, handed on a megabyte at a time so that the dump never stands whole in memory.
// False when `write` fails.
bool WriteDump(std::int64_t first, std::int64_t last, const DayData& data, bool almanac,
               const std::function<bool(const std::string&)>& write, std::string* out) {
    constexpr std::size_t kChunk = 1 << 20;
    static const DumpTexts texts;
    static AlmanacTexts almanacTexts;
    // An almanac line runs to about 520 bytes with the long 忌 lists: reserving short would copy
    // what is made again on every growth.
    const std::size_t lines = static_cast<std::size_t>(last - first + 1) * (almanac ? 576 : 64);
    out->reserve(out->size() + (write ? std::min(lines, kChunk + 4096) : lines));
    // Every name is at most 15 bytes and every number at most 11: a line's fixed part fits.
    char line[192];
    std::unordered_map<std::string, std::string> festivalTexts;
    for (std::int64_t n = first; n <= last; ++n) {
        int y, m, d;
        CivilFromDays(n, &y, &m, &d);
        const LunarDate lunar = SolarToLunar(y, m, d);
        char* p = line;
        p = PutNumber(p, y, 4);
        *p++ = '-';
        p = PutNumber(p, m, 2);
        *p++ = '-';
        p = PutNumber(p, d, 2);
        for (const int v : {lunar.year, lunar.month, lunar.day, lunar.leap}) {
            *p++ = '\t';
            p = PutNumber(p, v);
        }
        *p++ = '\t';
        p = Put(p, texts.Label(lunar));
        *p++ = '\t';
        p = PutNumber(p, SolarTermOfDay(y, m, d));
        *p++ = '\t';
        p = Put(p, texts.YearName(lunar.year));
        *p++ = '\t';
        p = Put(p, texts.Animal(lunar.year));
        *p++ = '\t';
        p = Put(p, texts.Constellation(m, d));
        *p++ = '\t';
        p = PutNumber(p, WeekOfYear(y, m, d));
        out->append(line, p);
        if (data.withDatabase()) {
            std::string festivals;
            const std::vector<FestivalItem> items = data.Festivals(y, m, d);
            for (std::size_t i = 0; i < items.size(); ++i) festivals += (i ? "、" : "") + items[i].name;
            *out += '\t';
            // The same few festivals come back every year: each text is converted once.
            auto found = festivalTexts.find(festivals);
            if (found == festivalTexts.end()) found = festivalTexts.emplace(festivals, GbkToUtf8(festivals)).first;
            *out += found->second;
        }
        *out += '\t';
        *out += texts.Holiday(DayHoliday(y, m, d).kind);
        if (almanac) AppendAlmanac(y, m, d, almanacTexts, out);
        *out += '\n';
        if (write && out->size() >= kChunk) {
            if (!write(*out)) return false;
            out->clear();
        }
    }
    return true;
}

bool RangeDate(const std::string& text, CliDate* date, std::string* error) {
    if (!ParseIsoDate(text, date)) {
        *error = "malformed date '" + text + "' (expected YYYY-MM-DD)";
        return false;
    }
    if (!InLunarRange(date->year, date->month, date->day)) {
        *error = "date " + text + " is outside 1900-01-31 ... 2101-01-28";
        return false;
    }
    return true;
}

// FROM and TO of `command FROM TO` as day numbers.
bool RangeDays(const std::vector<std::string>& rest, std::int64_t* first, std::int64_t* last, std::string* error) {
    if (rest.size() != 3) {
        *error = "'" + rest[0] + "' takes two dates, FROM and TO";
        return false;
    }
    CliDate from, to;
    if (!RangeDate(rest[1], &from, error) || !RangeDate(rest[2], &to, error)) return false;
    *first = DaysFromCivil(from.year, from.month, from.day);
    *last = DaysFromCivil(to.year, to.month, to.day);
    if (*first > *last) {
        *error = "FROM " + rest[1] + " is after TO " + rest[2];
        return false;
    }
    return true;
}

// -m, -w, -y and -3: how the calendar views lay out the days.
struct ViewFlags {
    bool mondayFirst = false, weekNumbers = false, wholeYear = false, threeMonths = false;
    bool Any() const { return mondayFirst || weekNumbers || wholeYear || threeMonths; }
};

// One of the view flags, their long names or a cluster of the short ones ("-mw").
bool ParseViewFlag(const std::string& arg, ViewFlags* flags) {
    if (arg == "--monday") return flags->mondayFirst = true;
    if (arg == "--week-numbers") return flags->weekNumbers = true;
    if (arg == "--year") return flags->wholeYear = true;
    if (arg == "--three") return flags->threeMonths = true;
    if (arg.size() < 2 || arg[0] != '-' || arg.find_first_not_of("mwy3", 1) != std::string::npos) return false;
    for (std::size_t i = 1; i < arg.size(); ++i) {
        bool& flag = arg[i] == 'm' ? flags->mondayFirst : arg[i] == 'w' ? flags->weekNumbers
                   : arg[i] == 'y' ? flags->wholeYear : flags->threeMonths;
        flag = true;
    }
    return true;
}

bool InTableYears(int year) { return year >= kLunarFirstYear && year <= kLunarLastYear; }

// The month (the default), the year (a year alone, or -y) or three months (-3).
CliResult CalendarView(const std::vector<std::string>& rest, bool monthCommand, const ViewFlags& flags,
                       const CliOptions& options, const DayData& data) {
    if (flags.wholeYear && flags.threeMonths) return Fail("-y and -3 do not go together");
    if (rest.size() > 2) return Fail("expected a year and a month: rilocal YEAR MONTH");
    int year = options.today.year, month = options.today.month;
    bool wholeYear = flags.wholeYear;
    if (!rest.empty()) {
        ParseNumber(rest[0], 1, 4, &year);
        if (rest.size() == 2) {
            if (flags.wholeYear) return Fail("-y shows a whole year: rilocal -y YEAR");
            if (!ParseNumber(rest[1], 1, 2, &month)) return Fail("malformed month '" + rest[1] + "'");
            if (month < 1 || month > 12) return Fail("month " + rest[1] + " is not 1 ... 12");
        } else if (monthCommand) {
            return Fail("expected a year and a month: rilocal month YEAR MONTH");
        } else if (flags.threeMonths) {
            return Fail("-3 takes a year and a month: rilocal -3 YEAR MONTH");
        } else {
            wholeYear = true;
        }
        if (!InTableYears(year)) return Fail("year " + rest[0] + " is outside 1900 ... 2100");
    } else if (!InTableYears(year)) {
        return Fail(std::string("today lies outside 1900 ... 2100; give a year") + (wholeYear ? "" : " and a month"));
    }
    if (flags.threeMonths && ((year == kLunarFirstYear && month == 1) || (year == kLunarLastYear && month == 12))) {
        return Fail("the months around " + Format("%d-%02d", year, month) + " reach outside 1900 ... 2100");
    }

    ViewOptions view;
    view.today = options.today;
    view.color = options.color;
    view.mondayFirst = flags.mondayFirst;
    view.weekNumbers = flags.weekNumbers;
    CliResult r;
    r.out = GbkToUtf8(wholeYear ? YearView(year, view, data)
                      : flags.threeMonths ? ThreeMonthView(year, month, view, data)
                                          : MonthView(year, month, view, data));
    return r;
}

CliResult RunCommand(const std::vector<std::string>& args, const CliOptions& options, const DayData& data,
                     bool almanac, const ViewFlags& flags) {
    std::vector<std::string> rest = args;
    const bool monthCommand = !rest.empty() && rest[0] == "month";
    if (monthCommand) rest.erase(rest.begin());
    if (almanac && (rest.empty() || rest[0] != "dump")) return Fail("--almanac goes with dump only");

    int number = 0;
    if (rest.empty() || ParseNumber(rest[0], 1, 4, &number)) return CalendarView(rest, monthCommand, flags, options, data);
    if (flags.Any()) return Fail("-m, -w, -y and -3 go with the calendar views only");

    CliResult r;
    const std::string& command = rest[0];
    std::string error;
    if (command == "day") {
        if (rest.size() != 2) return Fail("'day' takes one date");
        CliDate date;
        if (!RangeDate(rest[1], &date, &error)) return Fail(error);
        r.out = GbkToUtf8(DayFacts(date, data));
        return r;
    }
    if (command == "dump") {
        std::int64_t first, last;
        if (!RangeDays(rest, &first, &last, &error)) return Fail(error);
        r.out = "date\tlunar_year\tlunar_month\tlunar_day\tleap\tlabel\tterm\tyear_name\tanimal"
                "\tconstellation\tweek";
        r.out += data.withDatabase() ? "\tfestivals\tholiday" : "\tholiday";
        if (almanac) {
            r.out += "\tgz_year\tgz_month\tgz_day\tgz_hour0\tjianchu\tzhishen\txiu\tchong\tsha\tpengzu\txishen"
                     "\tfushen\tcaishen\tjiuxing\tfujiu\twuhou\tyi\tji\tterm_time";
        }
        r.out += '\n';
        if (!WriteDump(first, last, data, almanac, options.write, &r.out)) {
            r.out.clear();
            r.err = "rilocal: writing the output failed\n";
            r.exitCode = 1;
        }
        return r;
    }
    if (command == "ics") {
        if (!data.withDatabase()) return Fail("'ics' needs the calendar database: rilocal ics --db FILE FROM TO");
        std::int64_t first, last;
        if (!RangeDays(rest, &first, &last, &error)) return Fail(error);
        r.out = ExportCalendar(first, last);
        return r;
    }
    return Fail("unknown command '" + command + "'");
}

// Reads the user's festivals and reminders from a database that is never written.
bool LoadDatabase(const std::string& path, std::string* error) {
    if (!MainDatabase().OpenReadOnly(path)) {
        *error = "cannot open database '" + path + "': " + MainDatabase().LastError();
        return false;
    }
    SqlTable probe;
    if (!MainDatabase().Query("SELECT count(*) FROM sqlite_master", &probe)) {
        *error = "'" + path + "' is not a database: " + MainDatabase().LastError();
        return false;
    }
    for (const char* table : {"festivals", "reminder"}) {
        if (!MainDatabase().HasTable(table)) {
            *error = "'" + path + "' has no " + table + " table; is it a calendar database?";
            return false;
        }
    }
    if (LoadFestivals() != 1 || LoadReminders() != 1) {
        *error = "cannot read '" + path + "': " + MainDatabase().LastError();
        return false;
    }
    // A file from before subscriptions has none.
    Subscriptions().Reload();
    return true;
}

void UnloadDatabase() {
    FreeFestivals();
    FreeReminders();
    CloseDatabase();
    Subscriptions().Clear();
}

}  // namespace

bool ParseIsoDate(const std::string& text, CliDate* date) {
    const std::size_t a = text.find('-');
    const std::size_t b = a == std::string::npos ? a : text.find('-', a + 1);
    if (b == std::string::npos) return false;
    CliDate d;
    if (!ParseNumber(text.substr(0, a), 4, 4, &d.year) ||
        !ParseNumber(text.substr(a + 1, b - a - 1), 1, 2, &d.month) ||
        !ParseNumber(text.substr(b + 1), 1, 2, &d.day) || !IsValidDate(d.year, d.month, d.day)) {
        return false;
    }
    *date = d;
    return true;
}

namespace {

std::string VersionText(const CliOptions& options, bool holidaysFromFile) {
    const HolidayVersion& v = Holidays().version();
    std::string out = "rilocal" + (options.version.empty() ? std::string() : " " + options.version) + "\n";
    out += "holidays " + std::to_string(v.year) + ", notice of " +
           Format("%04d-%02d-%02d", v.noticeDate / 10000, v.noticeDate / 100 % 100, v.noticeDate % 100);
    out += holidaysFromFile ? " (" + options.holidayFile.u8string() + ")\n" : std::string(" (built in)\n");
    return out;
}

CliResult RunArguments(const std::vector<std::string>& args, const CliOptions& options, bool holidaysFromFile) {
    std::string dbPath;
    bool withDatabase = false, almanac = false;
    ViewFlags flags;
    // Options may stand before or after the command ("rilocal ics --db FILE FROM TO").
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (ParseViewFlag(args[i], &flags)) continue;
        if (!(args[i].size() > 1 && args[i][0] == '-' && !(args[i][1] >= '0' && args[i][1] <= '9'))) {
            rest.push_back(args[i]);
            continue;
        }
        if (args[i] == "-h" || args[i] == "--help" || args[i] == "-V" || args[i] == "--version") {
            CliResult r;
            r.out = args[i] == "-h" || args[i] == "--help" ? GbkToUtf8(kHelp) : VersionText(options, holidaysFromFile);
            return r;
        }
        if (args[i] == "--almanac") {
            almanac = true;
            continue;
        }
        if (args[i] == "--db") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Fail("--db needs a database file");
            dbPath = args[++i];
            withDatabase = true;
            continue;
        }
        return Fail("unknown option '" + args[i] + "'");
    }

    if (!withDatabase) return RunCommand(rest, options, DayData(false), almanac, flags);
    std::string error;
    if (!LoadDatabase(dbPath, &error)) {
        UnloadDatabase();
        CliResult r;
        r.exitCode = 2;
        r.err = "rilocal: " + error + "\n";
        return r;
    }
    CliResult r = RunCommand(rest, options, DayData(true), almanac, flags);
    UnloadDatabase();
    return r;
}

}  // namespace

CliResult RunRilocal(const std::vector<std::string>& args, const CliOptions& options) {
    // A damaged file is told once and the built-in arrangement used; the command still runs.
    UseDeliveredHolidays();
    std::string holidayNote;
    HolidayLoad load;
    if (!options.holidayFile.empty()) {
        load = LoadHolidays(options.holidayFile);
        if (load.damaged) holidayNote = "rilocal: " + GbkToUtf8(load.message) + "\n";
    }
    CliResult r = IsWritingCommand(args) ? RunWritingCommand(args, options) : RunArguments(args, options, load.usedFile);
    r.err = holidayNote + r.err;
    return r;
}

}  // namespace rilo
