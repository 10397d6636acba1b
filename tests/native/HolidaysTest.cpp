#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/TextCodec.h"
#include "festivals/DayText.h"
#include "festivals/Holidays.h"
#include "monthview/MonthModel.h"
#include "tests/support/TestFiles.h"
#include "widgets/DeskCalendar.h"

namespace rilo {
namespace {

#define EXPECT_TEXT(actual, expected) EXPECT_EQ(GbkToUtf8(actual), GbkToUtf8(expected))

// Each test starts and ends with the built-in arrangement.
class Holiday : public ::testing::Test {
protected:
    void SetUp() override { UseDeliveredHolidays(); }
    void TearDown() override { UseDeliveredHolidays(); }
};

std::string KindName(const HolidayDay& d) { return GbkToUtf8(HolidayBadge(d.kind) + d.name); }

TEST_F(Holiday, DeliveredArrangementIsTheCommittedFile) {
    std::ifstream in(RILO_SOURCE_DIR "/data/holidays/holidays.txt", std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(DeliveredHolidayText(), file.str() + "\n");  // the build adds a line end

    const HolidayArrangement& h = Holidays();
    EXPECT_EQ(h.version().year, 2026);
    EXPECT_EQ(h.version().noticeDate, 20251104);
    EXPECT_GT(h.size(), 800u);
    const struct {
        int y, m, d;
        const char* expected;  // badge and name, UTF-8
    } kDays[] = {
        {2001, 1, 24, u8"休春节"},          {2001, 12, 29, u8"班元旦"},   {2008, 6, 8, u8"休端午节"},
        {2015, 9, 3, u8"休抗战胜利纪念日"}, {2020, 2, 1, u8"休春节"},     {2023, 10, 8, u8"班中秋节、国庆节"},
        {2024, 2, 4, u8"班春节"},           {2024, 2, 9, u8""},           {2026, 2, 15, u8"休春节"},
        {2026, 2, 28, u8"班春节"},          {2026, 12, 31, u8""},         {2000, 1, 1, u8""},
    };
    for (const auto& c : kDays) {
        EXPECT_EQ(KindName(DayHoliday(c.y, c.m, c.d)), c.expected) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST_F(Holiday, DamagedTextsAreRefusedWholeWithTheirLine) {
    const std::string good = u8"version 2030 2029-11-01\n# note\n\n2030-01-01\t休\t元旦\n";
    const struct {
        const char* name;
        std::string text;
        int line;
    } kCases[] = {
        {"empty", "", 0},
        {"no days", "version 2030 2029-11-01\n# nothing\n", 0},
        {"no version line", u8"2030-01-01\t休\t元旦\n", 1},
        {"version without notice date", u8"version 2030\n2030-01-01\t休\t元旦\n", 1},
        {"version with bad notice date", u8"version 2030 2029-02-30\n2030-01-01\t休\t元旦\n", 1},
        {"impossible date", good + u8"2030-02-29\t休\t春节\n", 5},
        {"short date", good + u8"2030-2-3\t休\t春节\n", 5},
        {"neither 休 nor 班", good + u8"2030-02-03\t假\t春节\n", 5},
        {"missing name", good + u8"2030-02-03\t休\n", 5},
        {"extra field", good + u8"2030-02-03\t休\t春节\t多\n", 5},
        {"duplicate date", good + u8"2030-01-01\t班\t元旦\n", 5},
        {"beyond the version's year", good + u8"2031-01-01\t休\t元旦\n", 5},
        {"name too long", good + u8"2030-02-03\t休\t一二三四五六七八九十一\n", 5},
        {"GBK bytes instead of UTF-8", "version 2030 2029-11-01\n2030-01-01\t\xD0\xDD\t\xD4\xAA\xB5\xA9\n", 0},
        {"character GBK lacks", u8"version 2030 2029-11-01\n2030-01-01\t休\t元旦😀\n", 0},
    };
    for (const auto& c : kCases) {
        HolidayArrangement a;
        int line = -1;
        std::string reason;
        ASSERT_TRUE(a.Parse(good, &line, &reason)) << "fixture";
        EXPECT_FALSE(a.Parse(c.text, &line, &reason)) << c.name;
        EXPECT_EQ(line, c.line) << c.name << ": " << GbkToUtf8(reason);
        EXPECT_FALSE(reason.empty()) << c.name;
        EXPECT_EQ(a.version().year, 2030) << c.name << ": a refused text changes nothing";
        EXPECT_EQ(a.Find(2030, 1, 1).kind, HolidayKind::kRest) << c.name;
    }
}

TEST_F(Holiday, HandEditedFilesParse) {
    // A byte order mark, CRLF line ends, spaces for tabs and a file without a final line end.
    HolidayArrangement a;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(a.Parse(u8"\xEF\xBB\xBFversion  2030\t2029-11-01\r\n2030-01-01   休 元旦\r\n2030-01-04\t班\t元旦",
                        &line, &reason))
        << line << " " << GbkToUtf8(reason);
    EXPECT_EQ(a.version().noticeDate, 20291101);
    EXPECT_EQ(KindName(a.Find(2030, 1, 1)), u8"休元旦");
    EXPECT_EQ(KindName(a.Find(2030, 1, 4)), u8"班元旦");
    EXPECT_EQ(a.Find(2030, 1, 2).kind, HolidayKind::kNone);
}

TEST_F(Holiday, NewerFileReplacesTheBuiltInArrangementOnly) {
    const struct {
        const char* name;
        const char* version;
        bool used;
    } kCases[] = {
        {"next year", "version 2027 2026-11-10", true},
        {"same year, later notice", "version 2026 2025-12-01", true},
        {"the same version", "version 2026 2025-11-04", false},
        {"same year, earlier notice", "version 2026 2025-10-01", false},
        {"older year", "version 2025 2026-12-31", false},
    };
    for (const auto& c : kCases) {
        UseDeliveredHolidays();
        const HolidayLoad load = ChooseHolidays(std::string(c.version) + u8"\n2024-02-09\t休\t春节\n");
        EXPECT_FALSE(load.damaged) << c.name;
        EXPECT_EQ(load.usedFile, c.used) << c.name;
        EXPECT_EQ(DayHoliday(2024, 2, 9).kind, c.used ? HolidayKind::kRest : HolidayKind::kNone) << c.name;
        // A file is the whole arrangement: what it leaves out is an ordinary day.
        EXPECT_EQ(DayHoliday(2024, 2, 10).kind, c.used ? HolidayKind::kNone : HolidayKind::kRest) << c.name;
    }
}

TEST_F(Holiday, FilesBesideTheProgram) {
    test::TempDir dir;
    const std::string path = dir.File("holidays.txt");

    HolidayLoad load = LoadHolidays(path);  // missing: no message
    EXPECT_FALSE(load.damaged);
    EXPECT_FALSE(load.usedFile);
    EXPECT_TRUE(load.message.empty());

    dir.Write("holidays.txt", u8"version 2099 2098-11-01\n2099-01-01\t休\t元旦\n2099-13-01\t休\t元旦\n");
    load = LoadHolidays(path);
    EXPECT_TRUE(load.damaged);
    EXPECT_FALSE(load.usedFile);
    EXPECT_NE(load.message.find("holidays.txt"), std::string::npos);
    EXPECT_NE(load.message.find("第3行"), std::string::npos) << GbkToUtf8(load.message);
    EXPECT_EQ(Holidays().version().year, 2026);
    EXPECT_EQ(DayHoliday(2024, 2, 10).kind, HolidayKind::kRest);

    dir.Write("holidays.txt", std::string(2 << 20, '#'));
    EXPECT_TRUE(LoadHolidays(path).damaged);

    dir.Write("holidays.txt", u8"version 2099 2098-11-01\n2099-01-01\t休\t元旦\n");
    load = LoadHolidays(path);
    EXPECT_TRUE(load.usedFile);
    EXPECT_EQ(Holidays().version().year, 2099);
    EXPECT_EQ(KindName(DayHoliday(2099, 1, 1)), u8"休元旦");
}

TEST_F(Holiday, DayTextsNameTheDay) {
    const HolidayDay rest{HolidayKind::kRest, "春节"};
    const HolidayDay work{HolidayKind::kWork, "春节"};
    EXPECT_TEXT(HolidayText(rest), "春节假期");
    EXPECT_TEXT(HolidayText(work), "春节调休上班");
    EXPECT_EQ(HolidayText(HolidayDay()), "");

    const std::string info = DayInfoTextFrom(2008, 5, 1, {}, {}, HolidayDay{HolidayKind::kRest, "劳动节"});
    EXPECT_NE(info.find("金牛座</font><br><font color=#FF0000>劳动节假期</font><br>"), std::string::npos)
        << GbkToUtf8(info);
    EXPECT_EQ(info.find("<hr"), std::string::npos);  // a holiday is no festival item
    const std::string today = TodayTextFrom(2008, 5, 4, {}, {}, HolidayDay{HolidayKind::kWork, "劳动节"});
    EXPECT_NE(today.find("</font>  <font color=#808080>劳动节调休上班</font>  今天提醒: 无"), std::string::npos)
        << GbkToUtf8(today);
    EXPECT_NE(today.find("今天节日: 无"), std::string::npos);

    // The wrappers take the run's arrangement.
    EXPECT_NE(DayInfoText(2024, 2, 4).find("春节调休上班"), std::string::npos);
    EXPECT_EQ(DayInfoText(2024, 2, 5).find("春节"), std::string::npos);
}

TEST_F(Holiday, YearsPastTheArrangementAreNotYetPublished) {
    // A test fixture standing for a next year's notice: 2027 arranged, 2028 not.
    const char* kNextYear = u8"version 2027 2026-11-10\n2027-02-06\t休\t春节\n2027-02-20\t班\t春节\n";
    const struct {
        const char* name;
        bool withFile;
        int y, m, d;
        const char* text;  // HolidayText, UTF-8
        HolidayKind kind;
    } kCases[] = {
        {"last arranged day, built in", false, 2026, 12, 31, u8"", HolidayKind::kNone},
        {"first year past it", false, 2027, 1, 1, u8"2027年的节假日安排尚未发布", HolidayKind::kNone},
        {"a later year names itself", false, 2030, 10, 1, u8"2030年的节假日安排尚未发布", HolidayKind::kNone},
        {"newer file: its days", true, 2027, 2, 6, u8"春节假期", HolidayKind::kRest},
        {"newer file: its make-up day", true, 2027, 2, 20, u8"春节调休上班", HolidayKind::kWork},
        {"newer file: an ordinary day", true, 2027, 3, 1, u8"", HolidayKind::kNone},
        {"newer file: the year after it", true, 2028, 1, 1, u8"2028年的节假日安排尚未发布", HolidayKind::kNone},
        {"before the first notice", false, 1999, 10, 1, u8"", HolidayKind::kNone},
    };
    for (const auto& c : kCases) {
        UseDeliveredHolidays();
        if (c.withFile) {
            ASSERT_TRUE(ChooseHolidays(kNextYear).usedFile) << c.name;
        }
        const HolidayDay day = DayHoliday(c.y, c.m, c.d);
        EXPECT_EQ(GbkToUtf8(HolidayText(day)), c.text) << c.name;
        EXPECT_EQ(day.kind, c.kind) << c.name;
        EXPECT_EQ(HolidayBadge(day.kind).empty(), c.kind == HolidayKind::kNone) << c.name;  // no badge in the grid
    }

    // Both day texts carry the words, in grey, where a holiday's would stand.
    UseDeliveredHolidays();
    EXPECT_NE(DayInfoText(2027, 3, 1).find("座</font><br><font color=#808080>2027年的节假日安排尚未发布</font><br>"),
              std::string::npos)
        << GbkToUtf8(DayInfoText(2027, 3, 1));
    EXPECT_NE(TodayText(2027, 3, 1).find("</font>  <font color=#808080>2027年的节假日安排尚未发布</font>  今天提醒"),
              std::string::npos)
        << GbkToUtf8(TodayText(2027, 3, 1));
    EXPECT_EQ(DayInfoText(2026, 3, 2).find("尚未发布"), std::string::npos);
}

TEST_F(Holiday, DeskCalendarAndMonthGridMarkTheDay) {
    DeskCalendarView view;
    view.today = {2024, 2, 1};
    view.shown = {2024, 2, 10};
    const std::string desk = BuildDeskCalendarText(view);
    EXPECT_NE(desk.find("水瓶座</font> <font color=#FF0000>春节假期</font></td>"), std::string::npos)
        << GbkToUtf8(desk);
    view.shown.day = 5;
    EXPECT_EQ(BuildDeskCalendarText(view).find("假期"), std::string::npos);

    const MonthViewState state(2024, 2, 1);
    const std::vector<DayCell> cells = MonthCells(state, MonthGeometry(526, 402), false);
    auto cellOf = [&](int day) {
        for (const DayCell& c : cells) if (c.day == day) return c;
        return DayCell();
    };
    EXPECT_EQ(cellOf(4).holiday, HolidayKind::kWork);
    EXPECT_EQ(cellOf(10).holiday, HolidayKind::kRest);
    EXPECT_EQ(cellOf(9).holiday, HolidayKind::kNone);
    EXPECT_TEXT(cellOf(10).word, "一月小");  // the lunar label stays
}

}  // namespace
}  // namespace rilo
