#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "cli/Rilocal.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

CliResult RunCli(std::vector<std::string> args, bool color = false) {
    CliOptions options;
    options.today = {2008, 2, 7};
    options.color = color;
    return RunRilocal(args, options);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Display width of a UTF-8 line: CJK characters take two columns.
int Columns(const std::string& utf8) {
    return static_cast<int>(Utf8ToGbk(utf8).size());
}

TEST(Rilocal, MonthGridShowsLabelsTermsAndYearNames) {
    const CliResult r = RunCli({});  // today's month: February 2008
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string grid = Utf8ToGbk(r.out);
    const std::vector<std::string> lines = Lines(grid);
    ASSERT_GE(lines.size(), 12u);
    // February 2008 spans two lunar years.
    EXPECT_EQ(lines[0], "2008年2月  丁亥年(猪) / 戊子年(鼠)");
    EXPECT_NE(lines[1].find("[日]"), std::string::npos);
    EXPECT_NE(lines[1].find("[六]"), std::string::npos);
    // 2008-02-01 is a Friday: the first row's number sits in the sixth column.
    EXPECT_EQ(lines[2].find('1'), 5u * 11 + 4);
    EXPECT_NE(grid.find("立春"), std::string::npos);  // 02-04
    EXPECT_NE(grid.find("一月大"), std::string::npos);  // 02-07
    EXPECT_NE(grid.find("雨水"), std::string::npos);
    EXPECT_NE(grid.find("节气  2月4日 立春  2月19日 雨水"), std::string::npos);
    for (const std::string& line : Lines(r.out)) EXPECT_LE(Columns(line), 80) << line;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

TEST(Rilocal, GridFitsEightyColumnsForEveryMonth) {
    for (int y = 1900; y <= 2100; y += 7) {
        for (int m = 1; m <= 12; ++m) {
            const CliResult r = RunCli({std::to_string(y), std::to_string(m)});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            for (const std::string& line : Lines(r.out)) ASSERT_LE(Columns(line), 80) << y << "-" << m;
        }
    }
    // The longest label, a leap eleventh month.
    const CliResult r = RunCli({"2033", "12"});
    EXPECT_NE(Utf8ToGbk(r.out).find("闰十一月小"), std::string::npos);
}

TEST(Rilocal, ColourOnlyWhenAsked) {
    const CliResult r = RunCli({"2008", "2"}, true);
    EXPECT_NE(r.out.find("\x1b[31m"), std::string::npos);
    EXPECT_NE(r.out.find("\x1b[7m"), std::string::npos);  // today
}

// The compact views: three months a row, a week on two lines, each line within 80 columns.
TEST(Rilocal, YearAndThreeMonthViewsFitEightyColumns) {
    for (int y = 1900; y <= 2100; ++y) {
        for (const char* flags : {"-y", "-ymw"}) {
            const CliResult r = RunCli({flags, std::to_string(y)});
            ASSERT_EQ(r.exitCode, 0) << y << r.err;
            for (const std::string& line : Lines(r.out)) ASSERT_LE(Columns(line), 80) << y << " " << flags << ": " << line;
        }
    }
    for (const auto& args : std::vector<std::vector<std::string>>{{"-3"}, {"-3mw", "1900", "2"}, {"-3w", "2100", "11"}}) {
        const CliResult r = RunCli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const std::string& line : Lines(r.out)) EXPECT_LE(Columns(line), 80) << line;
    }
}

// The column of day 1 in the first number line after a weekday header line, per block of
// `width` columns (one column between blocks); -1 where a block has no day 1 there.
std::vector<int> FirstDayColumns(const std::vector<std::string>& lines, std::size_t header, int width, int weekWidth,
                                 int cellWidth) {
    std::vector<int> columns;
    const std::string& numbers = lines.at(header + 1);
    for (int block = 0; block * (width + 1) < static_cast<int>(numbers.size()); ++block) {
        const std::string part = numbers.substr(block * (width + 1), width);
        int found = -1;
        for (int column = 0; column < 7; ++column) {
            const std::size_t at = weekWidth + column * cellWidth + (cellWidth == 3 ? 1 : 4);
            if (at < part.size() && part[at] == '1' && (at + 1 >= part.size() || part[at + 1] < '0' || part[at + 1] > '9') &&
                part[at - 1] == ' ') {
                found = column;
                break;
            }
        }
        columns.push_back(found);
    }
    return columns;
}

// Every month of a year begins in the year view on the weekday column the month view gives it,
// Sunday or Monday first, with and without week numbers.
TEST(Rilocal, YearViewMonthsBeginWhereTheMonthViewBeginsThem) {
    for (const int year : {1900, 2008, 2024, 2027, 2100}) {
        for (const std::string flags : {"", "m", "w", "mw"}) {
            const int weekWidth = flags.find('w') != std::string::npos ? 3 : 0;
            const CliResult whole = RunCli({"-y" + flags, std::to_string(year)});
            ASSERT_EQ(whole.exitCode, 0) << whole.err;
            const std::vector<std::string> lines = Lines(whole.out);
            std::vector<int> yearColumns;
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                const std::string gbk = Utf8ToGbk(lines[i]);
                // A weekday header: 日 stands in no lunar label.
                if (gbk.find("日 一 二 三 四 五 六") == std::string::npos && gbk.find("一 二 三 四 五 六 日") == std::string::npos) {
                    continue;
                }
                for (const int c : FirstDayColumns(lines, i, weekWidth + 21, weekWidth, 3)) yearColumns.push_back(c);
            }
            ASSERT_EQ(yearColumns.size(), 12u) << year << " -y" << flags;
            for (int month = 1; month <= 12; ++month) {
                std::vector<std::string> args = {std::to_string(year), std::to_string(month)};
                if (!flags.empty()) args.insert(args.begin(), "-" + flags);
                const CliResult one = RunCli(args);
                ASSERT_EQ(one.exitCode, 0) << one.err;
                const std::vector<int> monthColumn = FirstDayColumns(Lines(one.out), 1, 200, weekWidth, 11);
                ASSERT_FALSE(monthColumn.empty());
                EXPECT_EQ(yearColumns[month - 1], monthColumn[0]) << year << "-" << month << " -" << flags;
                EXPECT_GE(monthColumn[0], 0) << year << "-" << month << " -" << flags;
            }
        }
    }
    // A known first weekday, so that both views cannot be wrong alike: 2024-02-01 is a Thursday.
    EXPECT_EQ(FirstDayColumns(Lines(RunCli({"2024", "2"}).out), 1, 200, 0, 11)[0], 4);
    EXPECT_EQ(FirstDayColumns(Lines(RunCli({"-m", "2024", "2"}).out), 1, 200, 0, 11)[0], 3);
}

// February 2024 in the compact form: 休 and 班 where the lunar character stands, the 30th of
// 腊月, the new month's name on its first day, the terms marked and named.
TEST(Rilocal, CompactMonthsShowLunarDaysHolidaysAndTerms) {
    const std::vector<std::string> lines = Lines(Utf8ToGbk(RunCli({"-3", "2024", "2"}).out));
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "      2024年1月             2024年2月             2024年3月");
    EXPECT_EQ(lines[1].substr(0, 21), "日 一 二 三 四 五 六 ");
    const std::string feb = [&] {
        std::string rows;
        for (const std::string& line : lines) {
            std::string part = line.size() > 22 ? line.substr(22, 21) : "";
            rows += part.erase(part.find_last_not_of(' ') + 1) + "\n";
        }
        return rows;
    }();
    EXPECT_NE(feb.find(" 4+ 5  6  7  8  9 10\n班 六 七 八 九 卅 休"), std::string::npos) << feb;
    EXPECT_NE(feb.find("11 12 13 14 15 16 17\n休 休 休 休 休 休 休"), std::string::npos) << feb;
    EXPECT_NE(feb.find("18 19+20"), std::string::npos) << feb;
    EXPECT_NE(feb.find("节气 4立春 19雨水"), std::string::npos) << feb;
    // 腊月 begins on 2024-01-11, the leap second month of 2023 on 2023-03-22.
    EXPECT_NE(Utf8ToGbk(RunCli({"-3", "2024", "2"}).out).find("六 七 八 九 腊 二 三"), std::string::npos);
    EXPECT_NE(Utf8ToGbk(RunCli({"-3", "2023", "3"}).out).find("卅 闰 二 三"), std::string::npos);
    const std::string year = Utf8ToGbk(RunCli({"2024"}).out);
    EXPECT_EQ(Lines(year)[0], "                 2024年  癸卯年(兔) / 甲辰年(龙)");
    EXPECT_NE(year.find("+ 节气  休 放假  班 调休上班\n"), std::string::npos);
    EXPECT_EQ(year, Utf8ToGbk(RunCli({"-y", "2024"}).out));
    EXPECT_EQ(year, Utf8ToGbk(RunCli({"--year", "2024"}).out));
}

// Week numbers: weeks from Sunday as `day` counts them, ISO 8601 weeks with Monday first.
TEST(Rilocal, WeekNumbersFollowTheDayCommandOrIso) {
    struct Case {
        const char* flags;
        int year, month;
        const char* firstRow;  // the number line of the month's first week
        const char* lastRow;
    };
    const Case cases[] = {
        {"-w", 2024, 12, "49     1          2", "53    29         30         31"},
        {"-mw", 2024, 12, "48                                                                       1",
         " 1    30         31"},  // 2024-12-30 is in ISO week 1 of 2025
        {"-mw", 2027, 1, "53                                                 1          2          3", " 4    25"},
        {"-w", 2006, 1, " 1     1休        2休        3休        4", " 5    29休       30休       31休"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines =
            Lines(Utf8ToGbk(RunCli({c.flags, std::to_string(c.year), std::to_string(c.month)}).out));
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[2].substr(0, std::string(c.firstRow).size()), c.firstRow) << c.flags << " " << c.year;
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(c.lastRow, 0) == 0; });
        EXPECT_TRUE(found) << c.flags << " " << c.year << ": " << c.lastRow;
    }
    EXPECT_NE(Utf8ToGbk(RunCli({"day", "2024-12-29"}).out).find("周数  第53周"), std::string::npos);
    EXPECT_NE(Utf8ToGbk(RunCli({"day", "2024-12-01"}).out).find("周数  第49周"), std::string::npos);
    EXPECT_EQ(Utf8ToGbk(Lines(RunCli({"-mw", "2024", "12"}).out)[1]), "周     一         二         三         四         五        [六]       [日]");
}

TEST(Rilocal, TodayInReverseVideoOnlyInColour) {
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"-3"}, {"-y"}, {"2008"}}) {
        const CliResult plain = RunCli(args);
        EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
        const CliResult coloured = RunCli(args, true);
        EXPECT_NE(coloured.out.find("\x1b[7m 7\x1b[0m"), std::string::npos) << coloured.out;  // 2008-02-07
    }
    EXPECT_EQ(RunCli({"2008", "3"}, true).out.find("\x1b[7m"), std::string::npos);
    EXPECT_NE(RunCli({"2008", "2"}, true).out.find("\x1b[32m"), std::string::npos);  // 立春
}

TEST(Rilocal, HelpAndVersion) {
    for (const char* flag : {"-h", "--help"}) {
        const CliResult r = RunCli({flag});
        EXPECT_EQ(r.exitCode, 0);
        for (const char* needle : {"rilocal -y ", "rilocal -3 ", "rilocal -m ", "rilocal -w ", "rilocal day ", "rilocal dump ",
                                   "--almanac", "rilocal ics ", " sync ", " import ", "--version", "ISO 8601", "NO_COLOR"}) {
            EXPECT_NE(r.out.find(needle), std::string::npos) << needle;
        }
        for (const std::string& line : Lines(r.out)) EXPECT_LE(Columns(line), 80) << line;
    }
    CliOptions options;
    options.version = "9.99";
    for (const char* flag : {"-V", "--version"}) {
        const CliResult r = RunRilocal({flag}, options);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "rilocal 9.99\nholidays 2026, notice of 2025-11-04 (built in)\n");
    }
    test::TempDir dir;
    options.holidayFile = dir.File("holidays.txt");
    dir.Write("holidays.txt", u8"version 2099 2098-11-01\n2024-02-12\t班\t试验日\n");
    EXPECT_EQ(RunRilocal({"-V"}, options).out,
              "rilocal 9.99\nholidays 2099, notice of 2098-11-01 (" + options.holidayFile.u8string() + ")\n");
}

TEST(Rilocal, JanuaryNineteenHundredHasEmptyLabelsBeforeTheTable) {
    const CliResult r = RunCli({"1900", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string grid = Utf8ToGbk(r.out);
    EXPECT_NE(grid.find("一月小"), std::string::npos);  // 1900-01-31
    EXPECT_NE(grid.find("1900年1月  庚子年(鼠)"), std::string::npos);
    EXPECT_EQ(grid.find("己亥"), std::string::npos);
}

TEST(Rilocal, DayFacts) {
    const CliResult r = RunCli({"day", "2009-06-23"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string out = Utf8ToGbk(r.out);
    EXPECT_EQ(out.substr(0, out.find("宜    ")),
              "公历  2009年6月23日 星期二\n"
              "周数  第26周\n"
              "农历  2009年闰五月初一\n"
              "年份  己丑年  牛年\n"
              "星座  巨蟹座\n"
              "节气  无\n"
              "假日  无\n"
              "干支  己丑年 庚午月 己亥日 甲子时 (年以立春、月以节交接之时为界)\n"
              "建除  执日\n"
              "值神  朱雀 黑道\n"
              "星宿  尾火虎 吉\n"
              "冲煞  冲蛇(癸巳) 煞西\n"
              "彭祖  己不破券二比并亡 亥不嫁娶不利新郎\n"
              "方位  喜神东北 福神正北 财神正北 阳贵神正北 阴贵神西南\n"
              "胎神  占门床房内中\n"
              "九星  三碧木\n"
              "伏九  无\n"
              "物候  夏至 初候 鹿角解\n");
    EXPECT_NE(out.find("\n忌    "), std::string::npos);
    EXPECT_EQ(out.find("交节"), std::string::npos);
    const CliResult term = RunCli({"day", "2008-01-21"});
    EXPECT_NE(Utf8ToGbk(term.out).find("节气  大寒"), std::string::npos);
    EXPECT_NE(Utf8ToGbk(term.out).find("交节  大寒 1月21日 00:43\n"), std::string::npos);
    EXPECT_NE(Utf8ToGbk(term.out).find("丁亥年  猪年"), std::string::npos);
}

TEST(Rilocal, AlmanacDumpAddsItsColumnsAfterTheOthers) {
    const CliResult r = RunCli({"dump", "--almanac", "2024-02-04", "2024-02-05"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "date\tlunar_year\tlunar_month\tlunar_day\tleap\tlabel\tterm\tyear_name\tanimal\tconstellation\tweek"
              "\tholiday\tgz_year\tgz_month\tgz_day\tgz_hour0\tjianchu\tzhishen\txiu\tchong\tsha\tpengzu\txishen"
              "\tfushen\tcaishen\tjiuxing\tfujiu\twuhou\tyi\tji\tterm_time");
    const std::string plain = Lines(RunCli({"dump", "2024-02-04", "2024-02-05"}).out)[1];
    ASSERT_EQ(lines[1].substr(0, plain.size() + 1), plain + "\t");
    // 立春 at 16:27: at noon the year and month are still the old ones.
    std::vector<std::string> fields;
    for (std::size_t at = 0, tab; at <= lines[1].size(); at = tab + 1) {
        tab = lines[1].find('\t', at);
        if (tab == std::string::npos) tab = lines[1].size();
        fields.push_back(Utf8ToGbk(lines[1].substr(at, tab - at)));
    }
    ASSERT_EQ(fields.size(), 31u);
    const std::vector<std::string> facts(fields.begin() + 12, fields.begin() + 28);
    EXPECT_EQ(facts, (std::vector<std::string>{"癸卯", "乙丑", "戊戌", "壬子", "成", "司命", "星", "龙", "北",
                                               "戊不受田田主不祥 戌不吃犬作怪上床", "东南", "东北", "正北",
                                               "八白土", "五九 第9天", "东风解冻"}));
    EXPECT_EQ(lines[1].substr(lines[1].size() - 6), "\t16:27");
    EXPECT_EQ(lines[2].back(), '\t');  // no term on 02-05
    EXPECT_EQ(RunCli({"--almanac", "2024", "2"}).exitCode, 2);
    EXPECT_EQ(RunCli({"day", "--almanac", "2024-02-04"}).exitCode, 2);
}

TEST(Rilocal, DumpHasTheAgreedColumns) {
    const CliResult r = RunCli({"dump", "2009-06-21", "2009-06-23"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Utf8ToGbk(r.out),
              "date\tlunar_year\tlunar_month\tlunar_day\tleap\tlabel\tterm\tyear_name\tanimal\t"
              "constellation\tweek\tholiday\n"
              "2009-06-21\t2009\t5\t29\t0\t廿九\t12\t己丑\t牛\t双子座\t26\t\n"
              "2009-06-22\t2009\t5\t30\t0\t三十\t0\t己丑\t牛\t巨蟹座\t26\t\n"
              "2009-06-23\t2009\t5\t1\t1\t闰五月小\t0\t己丑\t牛\t巨蟹座\t26\t\n");
    const CliResult whole = RunCli({"dump", "1900-01-31", "2101-01-28"});
    ASSERT_EQ(whole.exitCode, 0);
    EXPECT_EQ(Lines(whole.out).size(), 73412u + 1);
    EXPECT_EQ(Lines(whole.out).back(), GbkToUtf8("2101-01-28\t2100\t12\t29\t0\t廿九\t0\t庚申\t猴\t水瓶座\t5\t"));
}

// February 2024: 春节 10 ... 17 off, Sundays 4 and 18 worked.
TEST(Rilocal, HolidaysInTheGridTheDayAndTheDump) {
    const std::string grid = Utf8ToGbk(RunCli({"2024", "2"}).out);
    for (const char* mark : {"    4班 ", "   10休\n", "   11休 ", "   17休\n", "   18班 "}) {
        EXPECT_NE(grid.find(mark), std::string::npos) << mark << "\n" << grid;
    }
    EXPECT_EQ(grid.find("    9休"), std::string::npos);  // 除夕 was a working Friday in 2024
    EXPECT_NE(grid.find("休 放假  班 调休上班\n"), std::string::npos);
    EXPECT_EQ(Utf8ToGbk(RunCli({"2024", "3"}).out).find("休 放假"), std::string::npos);
    // The labels stay under their numbers.
    const std::vector<std::string> rows = Lines(grid);
    std::size_t row = 0;
    while (row + 1 < rows.size() && rows[row].rfind("   11休 ", 0) != 0) ++row;
    ASSERT_LT(row + 1, rows.size());
    EXPECT_EQ(rows[row + 1].rfind("   初二       初三", 0), 0u) << rows[row + 1];

    EXPECT_NE(Utf8ToGbk(RunCli({"day", "2024-02-12"}).out).find("假日  春节假期\n"), std::string::npos);
    EXPECT_NE(Utf8ToGbk(RunCli({"day", "2024-02-04"}).out).find("假日  春节调休上班\n"), std::string::npos);
    EXPECT_NE(Utf8ToGbk(RunCli({"day", "2027-01-01"}).out).find("假日  尚未发布\n"), std::string::npos);

    const std::vector<std::string> lines = Lines(Utf8ToGbk(RunCli({"dump", "2024-02-03", "2024-02-04"}).out));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(lines[1].rfind('\t')), "\t");
    EXPECT_EQ(lines[2].substr(lines[2].rfind('\t')), "\t班");
}

// holidays.txt beside the executable: a newer one is used, an older or damaged one is not, and
// a damaged one costs one line on stderr, never the command.
TEST(Rilocal, HolidayFileBesideTheExecutable) {
    test::TempDir dir;
    CliOptions options;
    options.today = {2008, 2, 7};
    options.holidayFile = dir.File("holidays.txt");
    auto day = [&](const char* date) { return RunRilocal({"day", date}, options); };

    CliResult r = day("2024-02-12");  // no file
    EXPECT_TRUE(r.err.empty());
    EXPECT_NE(Utf8ToGbk(r.out).find("假日  春节假期"), std::string::npos);

    dir.Write("holidays.txt", u8"version 2099 2098-11-01\n2024-02-12\t班\t试验日\n");
    r = day("2024-02-12");
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_NE(Utf8ToGbk(r.out).find("假日  试验日调休上班"), std::string::npos);
    EXPECT_NE(Utf8ToGbk(day("2024-02-13").out).find("假日  无"), std::string::npos);

    EXPECT_NE(Utf8ToGbk(day("2027-01-01").out).find("假日  无"), std::string::npos);  // the file reaches 2099
    EXPECT_NE(Utf8ToGbk(day("2100-01-01").out).find("假日  尚未发布"), std::string::npos);

    dir.Write("holidays.txt", u8"version 2010 2009-12-08\n2024-02-12\t班\t试验日\n");
    EXPECT_NE(Utf8ToGbk(day("2024-02-12").out).find("假日  春节假期"), std::string::npos);

    dir.Write("holidays.txt", u8"version 2099 2098-11-01\n2024-02-12\t班\t试验日\n2024-02-31\t休\t错\n");
    r = day("2024-02-12");
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(Utf8ToGbk(r.err).find("第3行"), std::string::npos) << r.err;
    EXPECT_NE(Utf8ToGbk(r.out).find("假日  春节假期"), std::string::npos);
    // The next run starts from the built-in arrangement again.
    EXPECT_NE(Utf8ToGbk(RunCli({"day", "2024-02-12"}).out).find("假日  春节假期"), std::string::npos);
}

TEST(Rilocal, BadInputIsRefusedWithExitCodeTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"frobnicate"},
        {"2008", "13"},
        {"2008", "0"},
        {"2008", "2", "3"},
        {"month", "2008"},
        {"2101"},
        {"-y", "2008", "2"},
        {"-3", "2008"},
        {"-y", "-3"},
        {"-3", "1900", "1"},
        {"-3", "2100", "12"},
        {"-m", "day", "2008-02-07"},
        {"-w", "dump", "2008-01-01", "2008-01-02"},
        {"-mx"},
        {"1899", "12"},
        {"2101", "1"},
        {"2008", "x"},
        {"day"},
        {"day", "2008-02-30"},
        {"day", "2008-2"},
        {"day", "08-02-07"},
        {"day", "2008-02-07x"},
        {"day", "1900-01-30"},
        {"dump", "2008-01-02", "2008-01-01"},
        {"dump", "2101-01-28", "2101-01-29"},
        {"dump", "2008-01-01"},
        {"--bogus"},
    };
    for (const auto& args : cases) {
        const CliResult r = RunCli(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(r.exitCode, 2) << joined;
        EXPECT_TRUE(r.out.empty()) << joined;
        const std::vector<std::string> err = Lines(r.err);
        ASSERT_EQ(err.size(), 2u) << joined;
        EXPECT_EQ(err[0].rfind("rilocal: ", 0), 0u) << joined;
        EXPECT_EQ(err[1].rfind("usage: ", 0), 0u) << joined;
    }
}

TEST(Rilocal, ParsesIsoDatesStrictly) {
    CliDate d;
    EXPECT_TRUE(ParseIsoDate("2008-02-07", &d));
    EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20080207);
    EXPECT_TRUE(ParseIsoDate("2008-2-7", &d));
    EXPECT_FALSE(ParseIsoDate("2008-02-07-", &d));
    EXPECT_FALSE(ParseIsoDate("2008--07", &d));
    EXPECT_FALSE(ParseIsoDate("+008-02-07", &d));
    EXPECT_FALSE(ParseIsoDate("2009-02-29", &d));
    EXPECT_FALSE(ParseIsoDate("", &d));
}

// A user's database: two festivals and a solar-term-day festival, one reminder to come and
// one that has fired.
class RilocalWithDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.File("RiloCalendar.dll");
        Database db;
        ASSERT_TRUE(db.Open(path_));
        ASSERT_EQ(UpgradeSchema(db), 1);
        const char* festival =
            "INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno,"
            " f_week, f_order) VALUES (1, ?, ?, ?, 1900, ?, ?, 0, 0, ?)";
        ASSERT_EQ(db.Execute(festival, {255, "O'Neil日", 0, 2, 7, 5}), 1);
        ASSERT_EQ(db.Execute(festival, {255, "测试节", 1, 1, 1, 1}), 1);
        ASSERT_EQ(db.Execute(festival, {255, "迎春会", 0, 2, 4, 3}), 1);
        const char* reminder =
            "INSERT INTO reminder (r_subject, r_enable, r_alarmtime, r_lastalarmtime, r_endtime, r_freq)"
            " VALUES (?, ?, ?, ?, ?, 0)";
        const long long end = LocalTime(2100, 1, 1);
        ASSERT_EQ(db.Execute(reminder, {"开会", 1, (long long)LocalTime(2008, 2, 7, 9, 30), 0, end}), 1);
        ASSERT_EQ(db.Execute(reminder, {"早饭", 0, (long long)LocalTime(2008, 2, 8, 8, 0),
                                        (long long)LocalTime(2008, 2, 7, 8, 0), end}),
                  1);
        // A subscribed feed with an event that evening, and one turned off.
        const char* subscription = "INSERT INTO subscription (u_id, u_name, u_url, u_colour, u_enabled) VALUES (?, ?, ?, 255, ?)";
        ASSERT_EQ(db.Execute(subscription, {1, "灯会", "https://example.com/a.ics", 1}), 1);
        ASSERT_EQ(db.Execute(subscription, {2, "关了", "https://example.com/b.ics", 0}), 1);
        const std::string event = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:x\r\n"
                                  "DTSTAMP:20080101T000000Z\r\nDTSTART:20080207T190000\r\nSUMMARY:" +
                                  GbkToUtf8("看灯") + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        for (int sub : {1, 2}) {
            ASSERT_EQ(db.Execute("INSERT INTO subevent (e_sub, e_uid, e_ical) VALUES (?, 'x', ?)", {sub, event}), 1);
        }
        db.Close();
        original_ = dir_.Read("RiloCalendar.dll");
    }
    void TearDown() override { EXPECT_EQ(dir_.Read("RiloCalendar.dll"), original_) << "the database changed"; }

    CliResult RunDb(std::vector<std::string> args) {
        args.insert(args.begin(), {"--db", path_});
        return RunCli(args);
    }

    test::TempDir dir_;
    std::string path_;
    std::string original_;
};

TEST_F(RilocalWithDatabase, DayListsFestivalsInOrderAndReminders) {
    const CliResult r = RunDb({"day", "2008-02-07"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string out = Utf8ToGbk(r.out);
    EXPECT_NE(out.find("节日  测试节\n      O'Neil日\n"), std::string::npos) << r.out;
    EXPECT_NE(out.find("提醒  [08:00] 早饭 (已提醒)\n      [09:30] 开会\n订阅  [19:00] 看灯 (灯会)\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(out.find("关了"), std::string::npos) << r.out;
    const CliResult none = RunDb({"day", "2008-02-09"});
    EXPECT_NE(Utf8ToGbk(none.out).find("节日  无\n提醒  无\n"), std::string::npos) << none.out;
}

TEST_F(RilocalWithDatabase, MonthShowsFirstFestivalAndMarksReminders) {
    const CliResult r = RunDb({"month", "2008", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string grid = Utf8ToGbk(r.out);
    EXPECT_NE(grid.find("迎春会"), std::string::npos);  // before the solar term of 02-04
    EXPECT_NE(grid.find("测试节"), std::string::npos);
    EXPECT_EQ(grid.find("一月大"), std::string::npos);
    EXPECT_NE(grid.find("    7休*"), std::string::npos);  // 除夕 of 2008, a day off
    EXPECT_EQ(grid.find("    8休*"), std::string::npos);
    EXPECT_NE(grid.find("* 当天有提醒"), std::string::npos);
}

TEST_F(RilocalWithDatabase, CompactViewsMarkFestivalsAndReminders) {
    const std::string year = Utf8ToGbk(RunDb({"2008"}).out);
    EXPECT_NE(year.find(" 7* 8  9"), std::string::npos);  // reminders on 02-07
    EXPECT_NE(year.find("+ 节日或节气  * 当天有提醒  休 放假"), std::string::npos);
    // 测试节 on the lunar new year, 2009-01-26, a day without a solar term.
    const std::string next = Utf8ToGbk(RunDb({"2009"}).out);
    EXPECT_NE(next.find("25 26+27"), std::string::npos);
    EXPECT_NE(next.find("+ 节日或节气  休 放假"), std::string::npos);
    EXPECT_EQ(next.find("当天有提醒"), std::string::npos);
    EXPECT_NE(RunCli({"--db", path_, "2009", "1"}, true).out.find("\x1b[35m"), std::string::npos);
    EXPECT_EQ(RunCli({"2009", "1"}, true).out.find("\x1b[35m"), std::string::npos);
}

TEST_F(RilocalWithDatabase, DumpAddsTheFestivalColumn) {
    const CliResult r = RunDb({"dump", "2008-02-04", "2008-02-07"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(Utf8ToGbk(r.out));
    ASSERT_EQ(lines.size(), 5u);
    // The holiday column stays the last one.
    EXPECT_EQ(lines[0].substr(lines[0].rfind("\tfestivals")), "\tfestivals\tholiday");
    EXPECT_EQ(lines[1].substr(lines[1].rfind("\t迎春会")), "\t迎春会、立春\t");
    EXPECT_EQ(lines[2].substr(lines[2].rfind("\t\t")), "\t\t");
    EXPECT_EQ(lines[4].substr(lines[4].rfind("\t测试节")), "\t测试节、O'Neil日\t休");
}

// A lunar yearly reminder is listed on the day of its next alarm, also from a file of an
// earlier release that lacks the leap-month column and that rilocal may not mend.
TEST(RilocalLunarReminder, ShowsOnItsDayWithOrWithoutTheLeapMonthColumn) {
    test::TempDir dir;
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older file" : "current file");
        const std::string path = dir.File(older ? "old.dll" : "new.dll");
        Database db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_EQ(UpgradeSchema(db), 1);
        if (older) {
            ASSERT_EQ(db.Execute("ALTER TABLE reminder DROP COLUMN r_leapmonth"), 1);
        }
        // 闰六月初十 of lunar 2025: 3 August 2025.
        ASSERT_EQ(db.Execute("INSERT INTO reminder (r_subject, r_enable, r_alarmtime, r_endtime, r_freq, r_month,"
                             " r_day, r_datetime) VALUES (?, 1, ?, ?, 6, 6, 10, ?)",
                             {"生日", (long long)LocalTime(2025, 8, 3, 8, 30), (long long)LocalTime(2100, 1, 1),
                              8 * 3600 + 30 * 60}),
                  1);
        if (!older) {
            ASSERT_EQ(db.Execute("UPDATE reminder SET r_leapmonth = 1"), 1);
        }
        db.Close();
        const std::string before = dir.Read(older ? "old.dll" : "new.dll");
        const CliResult r = RunCli({"--db", path, "day", "2025-08-03"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string out = Utf8ToGbk(r.out);
        EXPECT_NE(out.find("农历  2025年闰六月初十\n"), std::string::npos) << r.out;
        EXPECT_NE(out.find("提醒  [08:30] 生日\n"), std::string::npos) << r.out;
        EXPECT_EQ(dir.Read(older ? "old.dll" : "new.dll"), before);
    }
}

TEST_F(RilocalWithDatabase, BadDatabasesAreRefusedAndLeftAlone) {
    dir_.Write("junk.dll", "not a database at all, just some words to fill a page");
    Database partial;
    ASSERT_TRUE(partial.Open(dir_.File("partial.dll")));
    ASSERT_EQ(partial.Execute("CREATE TABLE festivals (f_id)"), 1);
    partial.Close();
    const std::string partialBytes = dir_.Read("partial.dll");
    for (const char* name : {"missing.dll", "junk.dll", "partial.dll"}) {
        const CliResult r = RunCli({"--db", dir_.File(name), "day", "2008-02-07"});
        EXPECT_EQ(r.exitCode, 2) << name;
        EXPECT_TRUE(r.out.empty()) << name;
        EXPECT_EQ(Lines(r.err).size(), 1u) << name << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(dir_.File("missing.dll"))));
    EXPECT_EQ(dir_.Read("junk.dll"), "not a database at all, just some words to fill a page");
    EXPECT_EQ(dir_.Read("partial.dll"), partialBytes);
    EXPECT_EQ(RunCli({"--db"}).exitCode, 2);
}

}  // namespace
}  // namespace rilo
