#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "lookup/CityTime.h"
#include "store/GbkLike.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

struct ClockAt {
    explicit ClockAt(TimeValue t) : clock(t) { SetCurrentClock(&clock); }
    ~ClockAt() { SetCurrentClock(nullptr); }
    ManualClock clock;
};

int Count(const std::string& sql) {
    SqlTable t;
    return QueryTable(sql, {}, &t) && t.rows() == 1 ? t.Int(0, 0) : -1;
}

std::vector<std::string> CityNames(const std::vector<CityRecord>& cities) {
    std::vector<std::string> names;
    for (const CityRecord& c : cities) names.push_back(c.city);
    return names;
}

TEST(CityTimeText, UtcPlusTheOffsetWithTheDateOfTheZone) {
    ClockAt at(1709237400);  // 2024-02-29 20:10:00 UTC
    const std::pair<double, const char*> cases[] = {
        {8, "2024/03/01 04:10"},    {-3.5, "2024/02/29 16:40"}, {5.5, "2024/03/01 01:40"},
        {5.75, "2024/03/01 01:55"}, {0, "2024/02/29 20:10"},    {13, "2024/03/01 09:10"},
        {-12, "2024/02/29 08:10"},
        // A city added as 5.75 is kept as 5.8: three minutes later from then on.
        {StoredCityOffset(5.75), "2024/03/01 01:58"},
    };
    for (const auto& c : cases) EXPECT_EQ(CityTimeText(CityBiasMinutes(c.first)), c.second) << c.first;

    at.clock.Set(1704065400);  // 2023-12-31 23:30 UTC
    EXPECT_EQ(CityTimeText(-60), "2024/01/01 00:30");
    at.clock.Set(-60);  // before 1970
    EXPECT_EQ(CityTimeText(0), "1969/12/31 23:59");
    EXPECT_EQ(CityTimeText(-60), "1970/01/01 00:59");
}

TEST(CityBiasMinutes, TruncatesTowardsZeroWithoutLosingWholeMinutes) {
    const std::pair<double, int> cases[] = {
        {5.5, -330}, {-3.5, 210}, {5.75, -345}, {5.8, -348}, {0.51, -30}, {-0.51, 30}, {0, 0},
        // Whole minutes a little below themselves in binary.
        {4.1, -246}, {static_cast<double>(5.7f), -342}, {-9.3, 558},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CityBiasMinutes(c.first), c.second) << c.first;
    // A damaged row's value stays inside what the time arithmetic takes.
    EXPECT_LT(std::abs(CityBiasMinutes(1e300)), 1000000);
    EXPECT_FALSE(CityTimeText(CityBiasMinutes(-1e300)).empty());
}

TEST(CityCheck, NamesOfTwoToTwentyBytesAndOffsetsFromMinus12To13) {
    struct Case {
        const char* city;
        const char* country;
        double offset;
        CityCheck expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"北京", "中国", 8, CityCheck::Ok},
        {"NY", "US", -5, CityCheck::Ok},
        {"A", "中国", 8, CityCheck::BadName},
        {"北京", "C", 8, CityCheck::BadName},
        {"", "中国", 8, CityCheck::BadName},
        {"一二三四五六七八九十", "中国", 8, CityCheck::Ok},      // 20 bytes
        {"一二三四五六七八九十a", "中国", 8, CityCheck::BadName},  // 21 bytes
        {"北京", "一二三四五六七八九十a", 8, CityCheck::BadName},
        {"A", "中国", 99, CityCheck::BadName},  // the names are checked first
        {"北京", "中国", 13, CityCheck::Ok},
        {"北京", "中国", -12, CityCheck::Ok},
        {"北京", "中国", 13.001, CityCheck::Ok},
        {"北京", "中国", -12.001, CityCheck::Ok},
        {"北京", "中国", 13.5, CityCheck::BadOffset},
        {"北京", "中国", -12.5, CityCheck::BadOffset},
        {"北京", "中国", 13.0011, CityCheck::BadOffset},
        {"北京", "中国", nan, CityCheck::BadOffset},
        {"北京", "中国", inf, CityCheck::BadOffset},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckCity(c.city, c.country, c.offset), c.expected) << c.city << " " << c.offset;
    }
    EXPECT_STREQ(CityCheckMessage(CityCheck::BadName), "城市名或国家名错误");
    EXPECT_STREQ(CityCheckMessage(CityCheck::BadOffset), "时区错误");
    EXPECT_STREQ(CityCheckMessage(CityCheck::Ok), "");
}

class CityTest : public ::testing::Test {
protected:
    void Insert(double zone, const std::string& city, const std::string& country) {
        ASSERT_EQ(ExecuteStatement("INSERT INTO citytime (c_cityzone, c_cityname, c_countryname) "
                                   "VALUES (?, ?, ?)",
                                   {zone, city, country}),
                  1);
    }
    std::vector<std::string> Found(const std::string& city, const std::string& country) {
        std::vector<CityRecord> cities;
        EXPECT_TRUE(QueryCities(city, country, &cities)) << MainDatabase().LastError();
        return CityNames(cities);
    }

    test::MainDatabaseFixture db_;
};

TEST_F(CityTest, AddKeepsOneDecimalAndTheNamesExactly) {
    CityRecord added;
    ASSERT_EQ(AddCity("O'Hare 100%", "美国_", 5.75, &added), 1);
    EXPECT_EQ(added.id, static_cast<std::int32_t>(MainDatabase().LastInsertRowId()));
    EXPECT_DOUBLE_EQ(added.offset, 5.8);
    EXPECT_EQ(added.city, "O'Hare 100%");
    ASSERT_EQ(AddCity("圣约翰斯", "加拿大", -3.5, nullptr), 1);
    ASSERT_EQ(AddCity("边界", "测试", 13.001), 1);

    std::vector<CityRecord> cities;
    ASSERT_TRUE(QueryCities("", "", &cities));
    ASSERT_EQ(cities.size(), 3u);
    EXPECT_EQ(cities[0].id, added.id);
    EXPECT_EQ(cities[0].city, "O'Hare 100%");
    EXPECT_EQ(cities[0].country, "美国_");
    EXPECT_DOUBLE_EQ(cities[0].offset, 5.8);
    EXPECT_DOUBLE_EQ(cities[1].offset, -3.5);
    EXPECT_DOUBLE_EQ(cities[2].offset, 13.0);

    // Refused cities write nothing.
    EXPECT_EQ(AddCity("A", "中国", 8), 0);
    EXPECT_EQ(AddCity("北京", "中国", 13.5), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM citytime"), 3);
}

TEST_F(CityTest, FiltersFindTheirTextExactlyInGbkNames) {
    const std::pair<const char*, const char*> rows[] = {
        {"北京", "中国"},     {"纽约", "美国"},       {"惠灵顿", "新西兰"}, {"O'Hare", "美国"},
        {"100%城", "测试"},   {"100x城", "测试"},     {"a_b", "测试"},      {"axb", "测试"},
        {"back\\slash", "测试"}, {"London", "英国"},
    };
    for (const auto& r : rows) Insert(1, r.first, r.second);
    using Names = std::vector<std::string>;
    struct Case {
        const char* city;
        const char* country;
        Names expected;
    };
    const Case cases[] = {
        {"北京", "", {"北京"}},
        // The second byte of 中 and the first of 国 read as UTF-8 hide 国 from SQLite's own LIKE.
        {"", "国", {"北京", "纽约", "O'Hare", "London"}},
        // ... and 西 would match 美国.
        {"", "西", {"惠灵顿"}},
        {"纽约", "美国", {"纽约"}},
        {"纽约", "中国", {}},
        {"'", "", {"O'Hare"}},
        {"O'", "美国", {"O'Hare"}},
        {"100%", "", {"100%城"}},
        {"%", "", {"100%城"}},
        {"_", "", {"a_b"}},
        {"\\", "", {"back\\slash"}},
        {"london", "", {"London"}},  // ASCII letters regardless of case, as LIKE always did
        {"'; DELETE FROM citytime; --", "", {}},
        {"", "' OR '1'='1", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(c.city, c.country), c.expected) << c.city << "|" << c.country;
    EXPECT_EQ(Found("", "").size(), 10u);
    EXPECT_EQ(Found("", "")[0], "北京");  // the table's order
}

TEST_F(CityTest, RowsReadWithNullsAndOversizedNames) {
    const std::string sixty = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    ASSERT_EQ(ExecuteStatement("INSERT INTO citytime (c_id, c_cityzone, c_cityname, c_countryname) "
                               "VALUES (5, NULL, NULL, NULL), (6, 9.5, ?, ?)",
                               {sixty, "a" + sixty}),
              1);
    std::vector<CityRecord> cities;
    ASSERT_TRUE(QueryCities("", "", &cities));
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[0].id, 5);
    EXPECT_EQ(cities[0].offset, 0.0);
    EXPECT_EQ(cities[0].city, "");
    EXPECT_EQ(cities[0].country, "");
    EXPECT_EQ(cities[1].city, sixty.substr(0, 48));
    EXPECT_EQ(cities[1].country, ("a" + sixty).substr(0, 49));
    EXPECT_DOUBLE_EQ(cities[1].offset, 9.5);
    // A NULL name never matches a filter.
    ASSERT_TRUE(QueryCities("一", "", &cities));
    EXPECT_EQ(cities.size(), 1u);
}

TEST_F(CityTest, DeleteRemovesOneRow) {
    Insert(8, "北京", "中国");
    CityRecord added;
    ASSERT_EQ(AddCity("东京", "日本", 9, &added), 1);
    EXPECT_EQ(DeleteCity(added.id), 1);
    EXPECT_EQ(Found("", ""), std::vector<std::string>{"北京"});
    EXPECT_EQ(DeleteCity(added.id), 1);  // nothing left to delete is no failure
}

TEST_F(CityTest, WithoutTheTableEveryOperationFails) {
    ASSERT_EQ(ExecuteStatement("DROP TABLE citytime"), 1);
    std::vector<CityRecord> cities(1);
    cities[0].city = "上次";
    EXPECT_FALSE(QueryCities("", "", &cities));
    EXPECT_FALSE(QueryCities("北", "中", &cities));
    ASSERT_EQ(cities.size(), 1u);  // the list keeps its rows
    EXPECT_EQ(cities[0].city, "上次");
    CityRecord added;
    added.id = 3;
    EXPECT_EQ(AddCity("北京", "中国", 8, &added), 0);
    EXPECT_EQ(added.id, 3);
    EXPECT_EQ(DeleteCity(1), 0);
}

TEST(GbkLike, StepsOverGbkCharacters) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* escape;
        bool expected;
    };
    const Case cases[] = {
        {"%国%", "中国", "", true},
        {"%西%", "美国", "", false},
        {"%西%", "新西兰", "", true},
        {"_国", "中国", "", true},  // one character, two bytes
        {"__", "中", "", false},
        {"中%", "中国", "", true},
        {"%\xD0\xB9%", "中国", "", false},  // the bytes across 中|国 are another character
        {"a\\%b", "a%b", "\\", true},
        {"a\\%b", "axb", "\\", false},
        {"a\\_b", "a_b", "\\", true},
        {"a\\", "a", "\\", false},
        {"ABC", "abc", "", true},
        {"中", "中国", "", false},
        {"%", "", "", true},
        {"", "", "", true},
        {"", "a", "", false},
        {"%ab%c", "aabxc", "", true},
        {"a%b%", "acb", "", true},
        {"%aa", "aaa", "", true},
        {"%a%b%c%", "xaxbxcx", "", true},
        {"%a%b%c%", "xcxbxax", "", false},
        // A trail byte 0x5C or 0x5F belongs to its character and escapes or matches nothing.
        {"\x95\\", "\x95\\", "\\", true},
        {"\x95_", "\x95x", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GbkLike(c.pattern, c.text, c.escape), c.expected) << c.pattern << " ~ " << c.text;
    }
    // A literal made of a text matches only that text.
    // A stray lead byte before an escaped "%" stays alone (the escape is no trail byte).
    for (const char* text : {"100%", "a_b", "c\\d", "e!f", "\x95\\\x95_", "中国", "\xC7%"}) {
        const std::string literal = GbkLikeLiteral(text, '!');
        EXPECT_TRUE(GbkLike(literal, text, "!")) << text;
        EXPECT_FALSE(GbkLike(literal, std::string(text) + "x", "!")) << text;
    }
    EXPECT_FALSE(GbkLike(GbkLikeLiteral("a_b", '\\'), "axb", "\\"));
}

TEST(GbkLike, AsTheLikeOperatorOfAConnection) {
    test::MainDatabaseFixture db;
    ASSERT_TRUE(UseGbkLike(MainDatabase().handle()));
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT ? LIKE ?, ? LIKE ? ESCAPE '!', NULL LIKE 'a'",
                           {"中国", "%国", "1%", "1!%"}, &t));
    EXPECT_EQ(t.Int(0, 0), 1);
    EXPECT_EQ(t.Int(0, 1), 1);
    EXPECT_TRUE(t.IsNull(0, 2));
    EXPECT_FALSE(QueryTable("SELECT 'a' LIKE 'a' ESCAPE 'ab'", {}, &t));
    EXPECT_FALSE(UseGbkLike(nullptr));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DeliveredCities, LoadAndAnswer) {
    test::MainDatabaseFixture db;
    const std::string script = ReadFile(RILO_SOURCE_DIR "/data/cities.sql");
    ASSERT_FALSE(script.empty());
    const std::string sql = Utf8ToGbk(script);
    ASSERT_EQ(GbkToUtf8(sql), script) << "every name has a GBK form";
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(MainDatabase().handle(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");

    std::vector<CityRecord> all;
    ASSERT_TRUE(QueryCities("", "", &all));
    EXPECT_GE(all.size(), 80u);
    std::set<std::pair<std::string, std::string>> seen;
    for (const CityRecord& c : all) {
        const std::string at = GbkToUtf8(c.city) + "/" + GbkToUtf8(c.country);
        EXPECT_TRUE(seen.insert({c.city, c.country}).second) << "twice: " << at;
        // Each could be entered again through the add dialog.
        EXPECT_EQ(CheckCity(c.city, c.country, c.offset), CityCheck::Ok) << at;
        EXPECT_EQ(CityBiasMinutes(c.offset) % 15, 0) << at;
    }

    struct Known {
        const char* city;
        const char* country;
        double offset;
    };
    const Known known[] = {
        {"北京", "中国", 8},      {"东京", "日本", 9},      {"纽约", "美国", -5},
        {"伦敦", "英国", 0},      {"新德里", "印度", 5.5},  {"加德满都", "尼泊尔", 5.75},
        {"悉尼", "澳大利亚", 10}, {"开罗", "埃及", 2},      {"圣保罗", "巴西", -3},
        {"德黑兰", "伊朗", 3.5},  {"圣约翰斯", "加拿大", -3.5}, {"檀香山", "美国", -10},
    };
    for (const Known& k : known) {
        std::vector<CityRecord> found;
        ASSERT_TRUE(QueryCities(k.city, k.country, &found));
        ASSERT_EQ(found.size(), 1u) << GbkToUtf8(k.city);
        EXPECT_DOUBLE_EQ(found[0].offset, k.offset) << GbkToUtf8(k.city);
    }
    std::vector<CityRecord> american;
    ASSERT_TRUE(QueryCities("", "美国", &american));
    EXPECT_GE(american.size(), 5u);
    for (const CityRecord& c : american) {
        EXPECT_TRUE(c.offset <= -5 && c.offset >= -10) << GbkToUtf8(c.city);
    }

    // The build puts the same rows into the delivered database.
    Database delivered;
    ASSERT_TRUE(delivered.OpenReadOnly(RILO_DELIVERED_DIR "/RiloCalendar.dll"));
    SqlTable t;
    ASSERT_TRUE(delivered.Query("SELECT count(*), sum(c_cityzone) FROM citytime", &t));
    double sum = 0;
    for (const CityRecord& c : all) sum += c.offset;
    EXPECT_EQ(t.Int(0, 0), static_cast<int>(all.size()));
    EXPECT_NEAR(t.Real(0, 1), sum, 1e-9);
}

}  // namespace
}  // namespace rilo
