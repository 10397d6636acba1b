#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/LunarCalendar.h"
#include "festivals/Festivals.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

FestivalRecord Festival(std::uint8_t type, std::uint8_t month, std::uint8_t day, const char* name,
                        std::uint8_t order = kOrderMedium) {
    FestivalRecord r;
    r.type = type;
    r.month = month;
    r.day = day;
    r.name = name;
    r.order = order;
    r.enabled = 1;
    r.beginYear = 1900;
    r.colour = 0x0000FF;
    return r;
}

FestivalRecord WeekdayRule(std::uint8_t month, std::uint8_t weekNumber, std::uint8_t weekday,
                           const char* name) {
    FestivalRecord r = Festival(kFestivalWeekday, month, 0, name);
    r.weekNumber = weekNumber;
    r.weekday = weekday;
    return r;
}

std::vector<std::string> Names(const std::vector<FestivalItem>& items) {
    std::vector<std::string> names;
    for (const FestivalItem& item : items) names.push_back(item.name);
    return names;
}

bool Listed(int y, int m, int d, const std::string& name) {
    for (const FestivalItem& item : GetDayFestivals(y, m, d)) {
        if (item.name == name) return true;
    }
    return false;
}

std::string DateText(int y, int m, int d) {
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

// The dates, as "y-m-d", on which `name` falls between two day numbers, inclusive.
std::vector<std::string> DatesOf(const std::string& name, std::int64_t first, std::int64_t last) {
    std::vector<std::string> dates;
    for (std::int64_t n = first; n <= last; ++n) {
        int y, m, d;
        CivilFromDays(n, &y, &m, &d);
        if (Listed(y, m, d, name)) dates.push_back(DateText(y, m, d));
    }
    return dates;
}

std::vector<std::string> DatesInYear(const std::string& name, int year) {
    return DatesOf(name, DaysFromCivil(year, 1, 1), DaysFromCivil(year, 12, 31));
}

class FestivalTest : public ::testing::Test {
protected:
    void SetUp() override { FreeFestivals(); }
    void TearDown() override { FreeFestivals(); }

    FestivalRecord* Add(const FestivalRecord& r) {
        FestivalRecord* added = AddFestival(std::make_unique<FestivalRecord>(r));
        EXPECT_NE(added, nullptr) << r.name;
        return added;
    }

    test::MainDatabaseFixture db_;
};

TEST_F(FestivalTest, AddGivesTheRowIdAndStoresEveryColumn) {
    FestivalRecord r = WeekdayRule(11, 4, 4, "感恩节");
    r.colour = 0x123456;
    r.beginYear = 1942;
    r.order = kOrderLow;
    FestivalRecord* added = Add(r);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id, static_cast<std::int32_t>(MainDatabase().LastInsertRowId()));
    EXPECT_EQ(FindFestival(added->id), added);
    const std::int32_t id = added->id;

    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT f_id, f_enable, f_color, f_name, f_type, f_beginyear, f_month, "
                           "f_day, f_weekno, f_week, f_order FROM festivals", {}, &t));
    ASSERT_EQ(t.rows(), 1);
    const long long expected[] = {id, 1, 0x123456, 0, 2, 1942, 11, 0, 4, 4, 5};
    for (int c = 0; c < 11; ++c) {
        if (c == 3) continue;
        EXPECT_EQ(t.Int64(0, c), expected[c]) << "column " << c;
    }
    EXPECT_EQ(t.Text(0, 3), "感恩节");

    ASSERT_EQ(LoadFestivals(), 1);
    const FestivalRecord* loaded = FindFestival(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->colour, 0x123456u);
    EXPECT_EQ(loaded->beginYear, 1942);
    EXPECT_EQ(loaded->weekNumber, 4);
    EXPECT_EQ(loaded->weekday, 4);
    EXPECT_EQ(loaded->order, kOrderLow);
}

TEST_F(FestivalTest, QuotesAndPercentSignsSurviveInsertUpdateAndLoad) {
    FestivalRecord* added = Add(Festival(kFestivalGregorian, 2, 14, "Valentine's 节"));
    ASSERT_NE(added, nullptr);
    const std::int32_t id = added->id;
    ASSERT_EQ(LoadFestivals(), 1);
    ASSERT_NE(FindFestival(id), nullptr);
    EXPECT_EQ(FindFestival(id)->name, "Valentine's 节");

    FindFestival(id)->name = "it's 100% ''";
    EXPECT_EQ(UpdateFestival(*FindFestival(id)), 1);
    ASSERT_EQ(LoadFestivals(), 1);
    EXPECT_EQ(FindFestival(id)->name, "it's 100% ''");
    EXPECT_EQ(Festivals().Count(), 1u);

    // A shorter name replaces the whole previous one.
    FindFestival(id)->name = "x";
    EXPECT_EQ(UpdateFestival(*FindFestival(id)), 1);
    ASSERT_EQ(LoadFestivals(), 1);
    EXPECT_EQ(FindFestival(id)->name, "x");
}

TEST_F(FestivalTest, NamesKeepAtMost29BytesWithoutSplittingACharacter) {
    const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";  // 40 bytes
    ASSERT_EQ(ExecuteStatement("INSERT INTO festivals (f_id, f_name) VALUES (1, ?), (2, ?), (3, ?)",
                               {twenty, "a" + twenty, std::string("ab\0cd", 5)}),
              1);
    ASSERT_EQ(LoadFestivals(), 1);
    EXPECT_EQ(FindFestival(1)->name, twenty.substr(0, 28));
    EXPECT_EQ(FindFestival(2)->name, ("a" + twenty).substr(0, 29));
    EXPECT_EQ(FindFestival(3)->name, "ab");  // the name field ends at a zero byte

    // What is written is cut the same way, so memory and row agree.
    FestivalRecord* added = Add(Festival(kFestivalGregorian, 1, 1, ""));
    ASSERT_NE(added, nullptr);
    added->name = "a" + twenty;
    EXPECT_EQ(UpdateFestival(*added), 1);
    EXPECT_EQ(added->name.size(), 29u);
    const std::int32_t id = added->id;
    ASSERT_EQ(LoadFestivals(), 1);
    EXPECT_EQ(FindFestival(id)->name, ("a" + twenty).substr(0, 29));
}

TEST_F(FestivalTest, NullColumnsReadAsZero) {
    ASSERT_EQ(ExecuteStatement("INSERT INTO festivals (f_id, f_enable, f_color, f_name, f_type, "
                               "f_beginyear, f_month, f_day, f_weekno, f_week, f_order) "
                               "VALUES (7, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
              1);
    ASSERT_EQ(LoadFestivals(), 1);
    const FestivalRecord* r = FindFestival(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "");
    EXPECT_EQ(r->enabled + r->colour + r->type + r->beginYear + r->month + r->day + r->weekNumber +
                  r->weekday + r->order,
              0u);
}

TEST_F(FestivalTest, OlderLayoutWithDuplicateIdsKeepsTheFirstRow) {
    ASSERT_EQ(ExecuteStatement("DROP TABLE festivals"), 1);
    ASSERT_EQ(ExecuteStatement("CREATE TABLE festivals (f_id integer, f_enable integer, f_color "
                               "integer, f_name text, f_type integer, f_beginyear integer, f_month "
                               "integer, f_day integer, f_weekno integer, f_week integer, f_order integer)"),
              1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO festivals VALUES (5, 1, 0, '第一', 0, 1900, 1, 1, 0, 0, 3), "
                               "(5, 1, 0, '第二', 0, 1900, 1, 1, 0, 0, 3)"),
              1);
    ASSERT_EQ(LoadFestivals(), 1);
    EXPECT_EQ(Festivals().Count(), 1u);
    EXPECT_EQ(FindFestival(5)->name, "第一");
    EXPECT_EQ(Names(GetDayFestivals(2024, 1, 1)), std::vector<std::string>{"第一"});
}

TEST_F(FestivalTest, DeleteRemovesRowAndRecord) {
    FestivalRecord* a = Add(Festival(kFestivalGregorian, 1, 1, "元旦"));
    ASSERT_NE(a, nullptr);
    const std::int32_t id = a->id;
    EXPECT_EQ(DeleteFestival(id), 1);
    EXPECT_EQ(FindFestival(id), nullptr);
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT count(*) FROM festivals", {}, &t));
    EXPECT_EQ(t.Int(0, 0), 0);

    // A row the collection does not hold is still deleted.
    ASSERT_EQ(ExecuteStatement("INSERT INTO festivals (f_id, f_name) VALUES (40, 'x')"), 1);
    EXPECT_EQ(DeleteFestival(40), 1);
    ASSERT_TRUE(QueryTable("SELECT count(*) FROM festivals", {}, &t));
    EXPECT_EQ(t.Int(0, 0), 0);
}

TEST_F(FestivalTest, WithoutTheTableEveryOperationFailsAndNothingChanges) {
    FestivalRecord* kept = Add(Festival(kFestivalGregorian, 1, 1, "元旦"));
    ASSERT_NE(kept, nullptr);
    const std::int32_t id = kept->id;
    ASSERT_EQ(ExecuteStatement("DROP TABLE festivals"), 1);

    EXPECT_EQ(AddFestival(std::make_unique<FestivalRecord>(Festival(kFestivalGregorian, 2, 2, "新"))),
              nullptr);
    EXPECT_EQ(Festivals().Count(), 1u);
    kept->name = "改";
    EXPECT_EQ(UpdateFestival(*kept), 0);
    EXPECT_EQ(FindFestival(id)->name, "改");  // the edited values stay for the rest of the run
    EXPECT_EQ(DeleteFestival(id), 0);
    EXPECT_NE(FindFestival(id), nullptr);

    EXPECT_EQ(LoadFestivals(), 1);
    EXPECT_EQ(Festivals().Count(), 0u);
}

TEST_F(FestivalTest, AddReplacesARecordWhoseRowHasGone) {
    FestivalRecord* first = Add(Festival(kFestivalGregorian, 1, 1, "旧"));
    ASSERT_NE(first, nullptr);
    const std::int32_t id = first->id;
    // Someone else deleted the last row; the database hands its id out again.
    ASSERT_EQ(ExecuteStatement("DELETE FROM festivals"), 1);
    FestivalRecord* second = Add(Festival(kFestivalGregorian, 3, 3, "新"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, id);
    EXPECT_EQ(FindFestival(id)->name, "新");
    EXPECT_EQ(Festivals().Count(), 1u);
}

TEST_F(FestivalTest, DisabledAndNotYetBegunFestivalsAreNeverListed) {
    FestivalRecord national = Festival(kFestivalGregorian, 10, 1, "国庆节");
    national.beginYear = 1949;
    Add(national);
    FestivalRecord hidden = Festival(kFestivalGregorian, 10, 1, "隐藏");
    hidden.enabled = 0;
    Add(hidden);
    EXPECT_TRUE(GetDayFestivals(1948, 10, 1).empty());
    EXPECT_EQ(Names(GetDayFestivals(1949, 10, 1)), std::vector<std::string>{"国庆节"});
    EXPECT_EQ(Names(GetDayFestivals(2024, 10, 1)), std::vector<std::string>{"国庆节"});
}

TEST_F(FestivalTest, LunarFestivalsSkipLeapMonths) {
    Add(Festival(kFestivalLunar, 5, 5, "端午节"));
    Add(Festival(kFestivalLunar, 5, 0, "五月末"));
    // 2009 repeats its fifth month (leap 五月 from 2009-06-23 to 2009-07-21).
    EXPECT_EQ(DatesInYear("端午节", 2009), std::vector<std::string>{"2009-5-28"});
    EXPECT_EQ(DatesInYear("五月末", 2009), std::vector<std::string>{"2009-6-22"});
    EXPECT_EQ(DatesInYear("端午节", 2025), std::vector<std::string>{"2025-5-31"});
}

// The eve of the lunar new year is the last day of the twelfth month, 廿九 or 三十.
TEST_F(FestivalTest, LastDayOfTheLunarMonth) {
    Add(Festival(kFestivalLunar, 12, 0, "除夕"));
    Add(Festival(kFestivalLunar, 12, 30, "腊月三十"));
    struct Case {
        int y, m, d;
        bool thirty;  // the twelfth month has 30 days
    };
    const Case eves[] = {
        {2008, 2, 6, true}, {2013, 2, 9, false}, {2024, 2, 9, true}, {2025, 1, 28, false},
        {2026, 2, 16, false},
    };
    for (const Case& c : eves) {
        const std::string at = DateText(c.y, c.m, c.d);
        // Lunar years are at least 353 days long: this window holds one eve only.
        const std::int64_t n = DaysFromCivil(c.y, c.m, c.d);
        EXPECT_EQ(DatesOf("除夕", n - 200, n + 100), std::vector<std::string>{at}) << at;
        EXPECT_EQ(DatesOf("腊月三十", n - 200, n + 100),
                  c.thirty ? std::vector<std::string>{at} : std::vector<std::string>{})
            << at;
    }
}

TEST_F(FestivalTest, WeekdayRules) {
    struct Case {
        const char* name;
        std::uint8_t month, weekNumber, weekday;
        int y;
        const char* dates;
    };
    const Case cases[] = {
        {"second Sunday of May", 5, 2, 0, 2008, "2008-5-11"},
        {"last Monday of March", 3, 5, 1, 2008, "2008-3-31"},
        {"second to last Monday of March", 3, 6, 1, 2008, "2008-3-24"},
        {"last Friday of February, leap year", 2, 5, 5, 2008, "2008-2-29"},
        {"last Friday of February", 2, 5, 5, 2009, "2009-2-27"},
        {"fourth Thursday of November", 11, 4, 4, 2026, "2026-11-26"},
        {"week number 0 never", 5, 0, 0, 2008, ""},
        {"week number 7 never", 5, 7, 0, 2008, ""},
    };
    for (const Case& c : cases) {
        FreeFestivals();
        ASSERT_EQ(ExecuteStatement("DELETE FROM festivals"), 1);
        Add(WeekdayRule(c.month, c.weekNumber, c.weekday, "rule"));
        const std::vector<std::string> found = DatesInYear("rule", c.y);
        const std::vector<std::string> expected =
            *c.dates ? std::vector<std::string>{c.dates} : std::vector<std::string>{};
        EXPECT_EQ(found, expected) << c.name;
    }
}

TEST_F(FestivalTest, UnknownTypesNeverMatch) {
    Add(Festival(3, 1, 1, "类型3"));
    EXPECT_TRUE(GetDayFestivals(2024, 1, 1).empty());
}

TEST_F(FestivalTest, ItemsSortByPriorityThenIdWithTheSolarTermBetweenMediumAndLow) {
    // 2008-02-04 is 立春. Rows are given ids out of insertion order.
    ASSERT_EQ(ExecuteStatement(
                  "INSERT INTO festivals (f_id, f_enable, f_color, f_name, f_type, f_beginyear, "
                  "f_month, f_day, f_order) VALUES "
                  "(30, 1, 1, '低', 0, 1900, 2, 4, 5), (20, 1, 2, '中乙', 0, 1900, 2, 4, 3), "
                  "(10, 1, 3, '中甲', 0, 1900, 2, 4, 3), (40, 1, 4, '高', 1, 1900, 12, 28, 1)"),
              1);
    ASSERT_EQ(LoadFestivals(), 1);
    const std::vector<FestivalItem> items = GetDayFestivals(2008, 2, 4);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"高", "中甲", "中乙", "立春", "低"}));
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[3].order, 4);
    EXPECT_EQ(items[3].colour, 0x6400u);
    EXPECT_EQ(items[0].colour, 4u);
    EXPECT_EQ(items[0].order, 1);

    // A solar term alone, with an empty table.
    FreeFestivals();
    EXPECT_EQ(Names(GetDayFestivals(2008, 2, 4)), std::vector<std::string>{"立春"});
    EXPECT_TRUE(GetDayFestivals(2008, 2, 5).empty());
}

TEST_F(FestivalTest, LunarLabelComesWithTheList) {
    std::string label = "stale";
    GetDayFestivals(2008, 2, 7, &label);
    EXPECT_EQ(label, "一月大");
    GetDayFestivals(2009, 6, 23, &label);
    EXPECT_EQ(label, "闰五月小");
    GetDayFestivals(2008, 5, 1, &label);
    EXPECT_EQ(label, "廿六");
}

TEST_F(FestivalTest, DatesOutsideTheLunarTable) {
    Add(Festival(kFestivalGregorian, 1, 1, "元旦"));
    Add(Festival(kFestivalLunar, 0, 0, "月零"));  // must not match the "no lunar date" zeros
    FestivalRecord early = Festival(kFestivalGregorian, 6, 1, "早");
    early.beginYear = 0;
    Add(early);
    std::string label = "stale";
    // Gregorian rules still hold before and after the lunar table; lunar ones never match.
    EXPECT_EQ(Names(GetDayFestivals(1900, 1, 1, &label)), std::vector<std::string>{"元旦"});
    EXPECT_EQ(label, "");
    EXPECT_EQ(Names(GetDayFestivals(2150, 1, 1)), std::vector<std::string>{"元旦"});
    EXPECT_EQ(Names(GetDayFestivals(1800, 6, 1)), std::vector<std::string>{"早"});
    const int impossible[][3] = {{2008, 2, 30}, {2008, 13, 1}, {2008, 0, 1}, {2008, 1, 0},
                                 {0, 1, 1},     {-400, 1, 1},  {100000, 1, 1}, {2147483647, 12, 31}};
    for (const auto& d : impossible) {
        EXPECT_TRUE(GetDayFestivals(d[0], d[1], d[2], &label).empty()) << d[0] << "-" << d[1] << "-" << d[2];
        EXPECT_EQ(label, "");
    }
}

TEST(FestivalPriorityText, Words) {
    EXPECT_EQ(FestivalPriorityText(1), "高");
    EXPECT_EQ(FestivalPriorityText(3), "中");
    EXPECT_EQ(FestivalPriorityText(5), "低");
    EXPECT_EQ(FestivalPriorityText(0), "中");
    EXPECT_EQ(FestivalPriorityText(4), "中");
}

}  // namespace
}  // namespace rilo
