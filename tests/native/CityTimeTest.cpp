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

std::string ReadFile(const std::string& path);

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
        {-12, "2024/02/29 08:10"},  {14, "2024/03/01 10:10"},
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

TEST(CityCheck, NamesOfTwoToTwentyBytesAndOffsetsFromMinus12To14) {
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
        {"北京", "中国", 13.5, CityCheck::Ok},
        {"基里蒂马蒂", "基里巴斯", 14, CityCheck::Ok},
        {"北京", "中国", 14.001, CityCheck::Ok},
        {"北京", "中国", -12.001, CityCheck::Ok},
        {"北京", "中国", 14.5, CityCheck::BadOffset},
        {"北京", "中国", -12.5, CityCheck::BadOffset},
        {"北京", "中国", 14.0011, CityCheck::BadOffset},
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

TEST_F(CityTest, AddKeepsTheOffsetAsEnteredAndTheNamesExactly) {
    ClockAt at(1709237400);  // 2024-02-29 20:10:00 UTC
    CityRecord added;
    ASSERT_EQ(AddCity("O'Hare 100%", "美国_", 5.75, &added), 1);
    EXPECT_EQ(added.id, static_cast<std::int32_t>(MainDatabase().LastInsertRowId()));
    EXPECT_EQ(added.offset, 5.75);
    EXPECT_EQ(added.city, "O'Hare 100%");
    EXPECT_EQ(added.zoneKey, "");
    ASSERT_EQ(AddCity("圣约翰斯", "加拿大", -3.5, nullptr), 1);
    ASSERT_EQ(AddCity("基里蒂马蒂", "基里巴斯", 14), 1);
    // A row an older release wrote with one decimal reads as it stands.
    Insert(5.8, "旧行", "测试");

    std::vector<CityRecord> cities;
    ASSERT_TRUE(QueryCities("", "", &cities));
    ASSERT_EQ(cities.size(), 4u);
    EXPECT_EQ(cities[0].id, added.id);
    EXPECT_EQ(cities[0].city, "O'Hare 100%");
    EXPECT_EQ(cities[0].country, "美国_");
    const std::pair<double, const char*> shown[] = {
        {5.75, "2024/03/01 01:55"}, {-3.5, "2024/02/29 16:40"}, {14, "2024/03/01 10:10"}, {5.8, "2024/03/01 01:58"}};
    for (std::size_t i = 0; i < cities.size(); ++i) {
        EXPECT_EQ(cities[i].offset, shown[i].first) << i;
        EXPECT_EQ(CityTimeText(CityBiasMinutes(cities[i].offset)), shown[i].second) << i;
    }

    // Refused cities write nothing.
    EXPECT_EQ(AddCity("A", "中国", 8), 0);
    EXPECT_EQ(AddCity("北京", "中国", 14.5), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM citytime"), 4);
}

TEST(ParseCityOffset, DecimalsWithASignOnly) {
    const std::pair<const char*, double> numbers[] = {
        {"0", 0}, {"5.75", 5.75}, {"-3.5", -3.5}, {"+14", 14}, {" 8 ", 8}, {".5", 0.5}, {"-12.", -12}};
    for (const auto& n : numbers) {
        double offset = 99;
        EXPECT_TRUE(ParseCityOffset(n.first, &offset)) << n.first;
        EXPECT_EQ(offset, n.second) << n.first;
    }
    for (const char* text : {"", " ", "abc", "5,75", "8h", "--1", "1-", "1.2.3", "0x10", "inf", "nan", "1e3", "."}) {
        double offset = 99;
        EXPECT_FALSE(ParseCityOffset(text, &offset)) << text;
        EXPECT_EQ(offset, 99) << text;
    }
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

TEST_F(CityTest, AnOlderFileGetsTheZoneColumn) {
    ASSERT_EQ(ExecuteStatement("DROP TABLE citytime"), 1);
    ASSERT_EQ(ExecuteStatement("CREATE TABLE citytime (c_id integer PRIMARY KEY, c_cityzone real, "
                               "c_cityname text, c_countryname text)"),
              1);
    Insert(5.8, "加德满都", "尼泊尔");
    std::vector<CityRecord> cities;
    EXPECT_FALSE(QueryCities("", "", &cities));
    ASSERT_EQ(UpgradeSchema(), 1);
    ASSERT_TRUE(QueryCities("", "", &cities));
    ASSERT_EQ(cities.size(), 1u);
    EXPECT_EQ(cities[0].offset, 5.8);
    EXPECT_EQ(cities[0].zoneKey, "");
    ASSERT_EQ(UpgradeSchema(), 1);  // a second time changes nothing
    ASSERT_EQ(AddCity("东京", "日本", 9), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM citytime WHERE c_zonekey IS NULL"), 2);
}

// The rules of a few zones as the registry's zone list holds them (TZI values).
struct ZoneCase {
    const char* key;
    ZoneRule rule;
};

ZoneRule Rule(int bias, ZoneChange end, ZoneChange start) {
    ZoneRule r;
    r.bias = bias;
    r.daylightBias = -60;
    r.daylightEnd = end;
    r.daylightStart = start;
    return r;
}

ZoneChange Sunday(int month, int week, int hour) {
    ZoneChange c;
    c.month = month;
    c.week = week;
    c.hour = hour;
    return c;
}

const ZoneCase kZones[] = {
    {"Eastern Standard Time", Rule(300, Sunday(11, 1, 2), Sunday(3, 2, 2))},
    {"Newfoundland Standard Time", Rule(210, Sunday(11, 1, 2), Sunday(3, 2, 2))},
    {"GMT Standard Time", Rule(0, Sunday(10, 5, 2), Sunday(3, 5, 1))},
    {"W. Europe Standard Time", Rule(-60, Sunday(10, 5, 3), Sunday(3, 5, 2))},
    {"AUS Eastern Standard Time", Rule(-600, Sunday(4, 1, 3), Sunday(10, 1, 2))},
    {"New Zealand Standard Time", Rule(-720, Sunday(4, 1, 3), Sunday(9, 5, 2))},
    {"India Standard Time", Rule(-330, ZoneChange{}, ZoneChange{})},
};

TEST(ZoneLocalTime, FollowsTheZoneRulesInSummerAndWinter) {
    // The clock changes of 2024 as published for each zone: the UTC moment and the offsets
    // (minutes east of UTC) before and after it.
    struct Change {
        int zone;
        TimeValue utc;
        int before, after;
    };
    const Change changes[] = {
        {0, 1710054000, -300, -240},  // New York, 2024-03-10 07:00 UTC
        {0, 1730613600, -240, -300},  // 2024-11-03 06:00 UTC
        {1, 1710048600, -210, -150},  // St. John's, 2024-03-10 05:30 UTC
        {1, 1730608200, -150, -210},  // 2024-11-03 04:30 UTC
        {2, 1711846800, 0, 60},       // London, 2024-03-31 01:00 UTC
        {2, 1729990800, 60, 0},       // 2024-10-27 01:00 UTC
        {3, 1711846800, 60, 120},     // Berlin, the same moments
        {3, 1729990800, 120, 60},
        {4, 1712419200, 660, 600},    // Sydney, 2024-04-06 16:00 UTC
        {4, 1728144000, 600, 660},    // 2024-10-05 16:00 UTC
        {5, 1712412000, 780, 720},    // Auckland, 2024-04-06 14:00 UTC
        {5, 1727532000, 720, 780},    // 2024-09-28 14:00 UTC
    };
    for (const Change& c : changes) {
        const ZoneCase& zone = kZones[c.zone];
        EXPECT_EQ(ZoneLocalTime(c.utc - 1, zone.rule) - (c.utc - 1), c.before * 60) << zone.key << " " << c.utc;
        EXPECT_EQ(ZoneLocalTime(c.utc, zone.rule) - c.utc, c.after * 60) << zone.key << " " << c.utc;
    }
    // Midwinter and midsummer of both hemispheres, in a year of other dates (2025).
    const TimeValue january = 1736942400, july = 1752580800;  // the 15th, 12:00 UTC
    const std::pair<int, std::pair<int, int>> seasons[] = {
        {0, {-300, -240}}, {2, {0, 60}}, {4, {660, 600}}, {5, {780, 720}}, {6, {330, 330}}};
    for (const auto& s : seasons) {
        const ZoneCase& zone = kZones[s.first];
        EXPECT_EQ(ZoneLocalTime(january, zone.rule) - january, s.second.first * 60) << zone.key;
        EXPECT_EQ(ZoneLocalTime(july, zone.rule) - july, s.second.second * 60) << zone.key;
    }
    // A year-bound change is that year's only: other years keep standard time.
    ZoneRule once = kZones[0].rule;
    once.daylightEnd.year = once.daylightStart.year = 2024;
    once.daylightEnd.week = 3;     // 2024-11-03
    once.daylightStart.week = 10;  // 2024-03-10
    EXPECT_EQ(ZoneLocalTime(1720000000, once), 1720000000 - 4 * 3600);  // 2024-07-03
    EXPECT_EQ(ZoneLocalTime(1688000000, once), 1688000000 - 5 * 3600);  // 2023-06-29
}

TEST(ZoneLocalTime, TheDeliveredCitiesNameTheirZones) {
    test::MainDatabaseFixture db;
    const std::string sql = "BEGIN;" + Utf8ToGbk(ReadFile(RILO_SOURCE_DIR "/data/cities.sql")) + "COMMIT;";
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(MainDatabase().handle(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    std::vector<CityRecord> all;
    ASSERT_TRUE(QueryCities("", "", &all));
    const struct {
        const char* city;
        const char* country;
        const char* key;
    } cities[] = {
        {"纽约", "美国", "Eastern Standard Time"},        {"伦敦", "英国", "GMT Standard Time"},
        {"悉尼", "澳大利亚", "AUS Eastern Standard Time"}, {"圣约翰斯", "加拿大", "Newfoundland Standard Time"},
        {"新德里", "印度", "India Standard Time"},         {"柏林", "德国", "W. Europe Standard Time"},
    };
    for (const auto& c : cities) {
        std::vector<CityRecord> found;
        ASSERT_TRUE(QueryCities(c.city, c.country, &found));
        ASSERT_EQ(found.size(), 1u) << GbkToUtf8(c.city);
        EXPECT_EQ(found[0].zoneKey, c.key) << GbkToUtf8(c.city);
    }
    // A city's stored offset is its zone's standard time, which it falls back on.
    int checked = 0;
    for (const CityRecord& city : all) {
        for (const ZoneCase& zone : kZones) {
            if (city.zoneKey != zone.key) continue;
            EXPECT_EQ(CityBiasMinutes(city.offset), zone.rule.bias) << GbkToUtf8(city.city);
            ++checked;
        }
    }
    EXPECT_GE(checked, 15);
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
