#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "festivals/CalendarExport.h"
#include "festivals/Festivals.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

std::int64_t Day(int y, int m, int d) { return DaysFromCivil(y, m, d); }

std::string DateOf(const ExportEvent& e) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", e.year, e.month, e.day);
    return text;
}

std::vector<std::string> Dates(const std::vector<ExportEvent>& events) {
    std::vector<std::string> dates;
    for (const ExportEvent& e : events) dates.push_back(DateOf(e));
    return dates;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + separator.size()) {
        parts.push_back(text.substr(at, next - at));
    }
    if (at < text.size()) parts.push_back(text.substr(at));
    return parts;
}

// The content lines of a calendar text: folds undone, ends removed.
std::vector<std::string> Unfolded(const std::string& ics) {
    std::vector<std::string> lines;
    for (const std::string& line : Split(ics, "\r\n")) {
        if (!line.empty() && line[0] == ' ' && !lines.empty()) {
            lines.back() += line.substr(1);
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

FestivalRecord* PutFestival(std::int32_t id, std::uint8_t type, std::uint8_t month, std::uint8_t day,
                            const char* name, std::uint8_t order = kOrderMedium) {
    auto r = std::make_unique<FestivalRecord>();
    r->id = id;
    r->type = type;
    r->month = month;
    r->day = day;
    r->name = name;
    r->order = order;
    r->enabled = 1;
    r->beginYear = 1900;
    return Festivals().Insert(id, std::move(r));
}

ReminderRecord Yearly(std::uint8_t frequency, int month, int day, int leap = 0) {
    ReminderRecord r;
    r.id = 5;
    r.enabled = 1;
    r.frequency = frequency;
    r.month = static_cast<std::uint8_t>(month);
    r.day = static_cast<std::uint8_t>(day);
    r.leapMonth = static_cast<std::uint8_t>(leap);
    r.timeOfDay = 9 * 3600;
    r.startTime = LocalTime(2000, 1, 1);
    r.endTime = LocalTime(2100, 1, 1);
    r.subject = "生日";
    r.category = 5;
    return r;
}

class CalendarExportTest : public ::testing::Test {
protected:
    void TearDown() override {
        FreeFestivals();
        FreeReminders();
    }
};

TEST(CalendarExportText, FoldsAt75OctetsWithoutSplittingACharacter) {
    struct Case {
        const char* name;
        std::string line;
    };
    const std::string chinese = GbkToUtf8("节日名称很长的一个测试用例子");  // 3 octets a character
    const Case cases[] = {
        {"75 octets stay one line", std::string(75, 'a')},
        {"76 octets fold", std::string(76, 'a')},
        {"three-octet characters", "SUMMARY:" + chinese + chinese + chinese},
        {"a character across the 75th octet", "X:" + std::string(72, 'a') + chinese},
        {"long enough for several folds", "DESCRIPTION:" + chinese + std::string(100, ';') + chinese + chinese},
    };
    for (const Case& c : cases) {
        const std::string folded = FoldCalendarLine(c.line);
        ASSERT_GE(folded.size(), 2u) << c.name;
        EXPECT_EQ(folded.substr(folded.size() - 2), "\r\n") << c.name;
        std::string joined;
        const std::vector<std::string> lines = Split(folded, "\r\n");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            EXPECT_LE(line.size(), 75u) << c.name << " line " << i;
            ASSERT_FALSE(line.empty()) << c.name;
            if (i > 0) {
                EXPECT_EQ(line[0], ' ') << c.name;
                // The octet after the space starts a character.
                ASSERT_GE(line.size(), 2u) << c.name;
                EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << c.name << " line " << i;
            }
            joined += i > 0 ? line.substr(1) : line;
        }
        EXPECT_EQ(joined, c.line) << c.name;
        EXPECT_EQ(lines.size(), c.line.size() <= 75 ? 1u : lines.size()) << c.name;
    }
    EXPECT_EQ(Split(FoldCalendarLine(std::string(76, 'a')), "\r\n").size(), 2u);
    // 72 + 3 octets fit exactly; the next character moves to the continuation.
    EXPECT_EQ(Split(FoldCalendarLine(std::string(72, 'a') + chinese.substr(0, 6)), "\r\n")[0].size(), 75u);
    EXPECT_EQ(Split(FoldCalendarLine(std::string(73, 'a') + chinese.substr(0, 6)), "\r\n")[0].size(), 73u);
}

TEST(CalendarExportText, EscapesTextValues) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    const Case cases[] = {
        {"plain", "abc", "abc"},
        {"backslash", "a\\b", "a\\\\b"},
        {"semicolon and comma", "a;b,c", "a\\;b\\,c"},
        {"line ends of every kind", "a\r\nb\nc\rd", "a\\nb\\nc\\nd"},
        {"other controls dropped, tab kept", std::string("a\x01\tb\x7f", 5), "a\tb"},
        {"colon and quotes stay", "a:\"b\"", "a:\"b\""},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeCalendarText(c.in), c.out) << c.name;
}

TEST_F(CalendarExportTest, FestivalsFallOnTheirDaysInsideTheRangeOnly) {
    PutFestival(1, kFestivalGregorian, 1, 1, "元旦");
    PutFestival(2, kFestivalLunar, 12, 1, "腊月初一");
    FestivalRecord* hidden = PutFestival(3, kFestivalGregorian, 1, 1, "隐藏");
    hidden->enabled = 0;
    FestivalRecord* late = PutFestival(4, kFestivalGregorian, 1, 1, "后来");
    late->beginYear = 2026;
    FestivalRecord* mothers = PutFestival(5, kFestivalWeekday, 5, 0, "母亲节", kOrderHigh);
    mothers->weekNumber = 2;
    mothers->weekday = 0;

    // 腊月初一 of lunar 2024 is 2024-12-31, of lunar 2025 2026-01-19; Mother's Day 2025-05-11.
    const std::vector<ExportEvent> events = FestivalEvents(Day(2024, 12, 31), Day(2026, 1, 19));
    std::vector<std::string> got;
    for (const ExportEvent& e : events) got.push_back(DateOf(e) + " " + e.summary + " " + std::to_string(e.ruleYear));
    const std::vector<std::string> expected = {
        "2024-12-31 腊月初一 2024", "2025-01-01 元旦 2025", "2025-05-11 母亲节 2025",
        "2026-01-01 元旦 2026",     "2026-01-01 后来 2026", "2026-01-19 腊月初一 2025",
    };
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(FestivalEvents(Day(2025, 1, 2), Day(2025, 5, 10)).empty());
    for (const ExportEvent& e : events) EXPECT_EQ(e.category, "节日");
}

TEST_F(CalendarExportTest, ADayListsItsFestivalsInPriorityOrder) {
    PutFestival(1, kFestivalGregorian, 5, 1, "中一");
    PutFestival(2, kFestivalGregorian, 5, 1, "低", kOrderLow);
    PutFestival(3, kFestivalGregorian, 5, 1, "高", kOrderHigh);
    PutFestival(4, kFestivalGregorian, 5, 1, "中二");
    std::vector<std::string> names;
    for (const ExportEvent& e : FestivalEvents(Day(2025, 5, 1), Day(2025, 5, 1))) names.push_back(e.summary);
    EXPECT_EQ(names, (std::vector<std::string>{"高", "中一", "中二", "低"}));
}

TEST(CalendarExportReminders, YearlyDatesWithinStartAndEnd) {
    struct Case {
        const char* name;
        ReminderRecord record;
        std::int64_t first, last;
        std::vector<std::string> dates;
    };
    ReminderRecord leapDay = Yearly(kReminderYearly, 2, 29);
    ReminderRecord fromStart = leapDay;
    fromStart.startTime = LocalTime(2028, 1, 1);
    ReminderRecord endAtAlarm = leapDay;
    endAtAlarm.endTime = LocalTime(2029, 3, 1, 9, 0, 0);
    ReminderRecord endBeforeAlarm = endAtAlarm;
    endBeforeAlarm.timeOfDay = 9 * 3600 + 1;
    ReminderRecord disabled = leapDay;
    disabled.enabled = 0;
    ReminderRecord monthly = leapDay;
    monthly.frequency = kReminderMonthly;
    ReminderRecord newYearsEve = Yearly(kReminderYearly, 12, 31);
    // Published dates: 中秋 2024-09-17, 2025-10-06, 2026-09-25; 除夕 of lunar 2025 is 2026-02-16
    // (its twelfth month has 29 days), of lunar 2024 2025-01-28 (also 29 days); 闰六月初一 of
    // 2025 is 2025-07-25, and 2024 has no leap month: its 六月初一 is 2024-07-06.
    const ReminderRecord midAutumn = Yearly(kReminderLunarYearly, 8, 15);
    const ReminderRecord thirtieth = Yearly(kReminderLunarYearly, 12, 30);
    const ReminderRecord leapSixth = Yearly(kReminderLunarYearly, 6, 1, 1);
    const Case cases[] = {
        {"29 February: 1 March in common years", leapDay, Day(2027, 1, 1), Day(2029, 12, 31),
         {"2027-03-01", "2028-02-29", "2029-03-01"}},
        {"nothing before the start date", fromStart, Day(2027, 1, 1), Day(2029, 12, 31), {"2028-02-29", "2029-03-01"}},
        {"an alarm at the end time still counts", endAtAlarm, Day(2027, 1, 1), Day(2030, 12, 31),
         {"2027-03-01", "2028-02-29", "2029-03-01"}},
        {"an alarm after the end time does not", endBeforeAlarm, Day(2027, 1, 1), Day(2030, 12, 31),
         {"2027-03-01", "2028-02-29"}},
        {"disabled", disabled, Day(2027, 1, 1), Day(2029, 12, 31), {}},
        {"not yearly", monthly, Day(2027, 1, 1), Day(2029, 12, 31), {}},
        {"range ends are included", newYearsEve, Day(2025, 12, 31), Day(2026, 12, 31), {"2025-12-31", "2026-12-31"}},
        {"lunar: 中秋", midAutumn, Day(2024, 1, 1), Day(2026, 12, 31), {"2024-09-17", "2025-10-06", "2026-09-25"}},
        {"lunar: day 30 of a 29-day month", thirtieth, Day(2025, 1, 1), Day(2026, 12, 31), {"2025-01-28", "2026-02-16"}},
        {"lunar: a leap month the year lacks", leapSixth, Day(2024, 1, 1), Day(2025, 12, 31),
         {"2024-07-06", "2025-07-25"}},
        {"lunar: the range cuts a lunar year", midAutumn, Day(2025, 10, 7), Day(2026, 9, 24), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Dates(ReminderEvents(c.record, c.first, c.last)), c.dates) << c.name;

    const std::vector<ExportEvent> lunar = ReminderEvents(thirtieth, Day(2025, 1, 1), Day(2026, 12, 31));
    ASSERT_EQ(lunar.size(), 2u);
    EXPECT_EQ(lunar[0].ruleYear, 2024);  // the lunar year, not the Gregorian one
    EXPECT_EQ(lunar[1].ruleYear, 2025);
    EXPECT_EQ(lunar[0].category, "生日");
}

TEST_F(CalendarExportTest, CalendarTextIsACompleteCalendarWithStableUids) {
    PutFestival(7, kFestivalGregorian, 12, 31, "除夕;年末,晚会");
    const std::string first = ExportCalendar(Day(2025, 1, 1), Day(2026, 12, 31));
    EXPECT_EQ(first.find('\n'), first.find("\r\n") + 1);
    EXPECT_EQ(Split(first, "\n").size(), Split(first, "\r\n").size()) << "every line ends with CRLF";
    const std::vector<std::string> lines = Unfolded(first);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//RiloCalendar//RiloCalendar//ZH",
                                              "CALSCALE:GREGORIAN"}));
    EXPECT_EQ(lines.back(), "END:VCALENDAR");
    const std::string event = "BEGIN:VEVENT\r\nUID:festival-7-2025@rilocalendar\r\nDTSTAMP:19700101T000000Z\r\n"
                              "DTSTART;VALUE=DATE:20251231\r\nDTEND;VALUE=DATE:20260101\r\nSUMMARY:" +
                              GbkToUtf8("除夕\\;年末\\,晚会") + "\r\nCATEGORIES:" + GbkToUtf8("节日") +
                              "\r\nTRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
    EXPECT_NE(first.find(event), std::string::npos) << first;
    EXPECT_NE(first.find("UID:festival-7-2026@rilocalendar"), std::string::npos);

    // The same data gives the same bytes; a moved festival keeps each year's UID.
    EXPECT_EQ(ExportCalendar(Day(2025, 1, 1), Day(2026, 12, 31)), first);
    FindFestival(7)->day = 30;
    const std::string moved = ExportCalendar(Day(2025, 1, 1), Day(2026, 12, 31));
    EXPECT_NE(moved.find("UID:festival-7-2025@rilocalendar\r\nDTSTAMP:19700101T000000Z\r\nDTSTART;VALUE=DATE:20251230"),
              std::string::npos);
}

TEST_F(CalendarExportTest, UidsAreUniqueWhereALunarDateComesTwiceInAYear) {
    PutFestival(1, kFestivalLunar, 12, 1, "腊月初一");
    PutFestival(2, kFestivalLunar, 11, 20, "冬月二十");
    const std::int64_t first = Day(1990, 1, 1), last = Day(2030, 12, 31);
    const std::vector<ExportEvent> events = FestivalEvents(first, last);
    // The case that matters is there: some Gregorian year holds one of them twice.
    std::set<std::string> festivalYears;
    for (const ExportEvent& e : events) festivalYears.insert(std::to_string(e.id) + "/" + std::to_string(e.year));
    ASSERT_LT(festivalYears.size(), events.size());
    std::set<std::string> uids;
    for (const std::string& line : Unfolded(ExportCalendar(first, last))) {
        if (line.rfind("UID:", 0) == 0) {
            EXPECT_TRUE(uids.insert(line).second) << line;
        }
    }
    EXPECT_EQ(uids.size(), events.size());
}

TEST_F(CalendarExportTest, CalendarEventsPutFestivalsBeforeRemindersOfTheirDay) {
    test::MainDatabaseFixture db;
    ReminderRecord birthday = Yearly(kReminderYearly, 5, 1);
    birthday.body = "买蛋糕\r\n订餐厅";
    ASSERT_EQ(AddReminder(birthday), 1);
    ReminderRecord once = Yearly(kReminderOnce, 5, 1);
    ASSERT_EQ(AddReminder(once), 1);
    PutFestival(9, kFestivalGregorian, 5, 1, "劳动节");
    const std::vector<ExportEvent> events = CalendarEvents(Day(2025, 4, 30), Day(2025, 5, 1));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ExportKind::kFestival);
    EXPECT_EQ(events[1].kind, ExportKind::kReminder);
    EXPECT_EQ(events[1].id, birthday.id);
    const std::string ics = CalendarText(events);
    EXPECT_NE(ics.find("UID:reminder-" + std::to_string(birthday.id) + "-2025@rilocalendar"), std::string::npos);
    EXPECT_NE(ics.find("DESCRIPTION:" + GbkToUtf8("买蛋糕\\n订餐厅") + "\r\n"), std::string::npos) << ics;
}

TEST(CalendarExportRange, TenYearsStopAtTheTable) {
    EXPECT_EQ(TenYearsFrom(Day(2025, 3, 8)), Day(2035, 3, 7));
    EXPECT_EQ(TenYearsFrom(Day(2024, 2, 29)), Day(2034, 2, 28));
    EXPECT_EQ(TenYearsFrom(Day(2095, 1, 1)), Day(2101, 1, 28));
}

}  // namespace
}  // namespace rilo
