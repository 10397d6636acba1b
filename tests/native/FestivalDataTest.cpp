// The delivered festivals, loaded from data/festivals.sql the way the build makes the database.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "festivals/Festivals.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

std::string DeliveredFestivals() {
    std::ifstream in(RILO_SOURCE_DIR "/data/festivals.sql", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FestivalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeFestivals();
        const std::string utf8 = DeliveredFestivals();
        ASSERT_FALSE(utf8.empty()) << "cannot read " RILO_SOURCE_DIR "/data/festivals.sql";
        const std::string script = Utf8ToGbk(utf8);
        char* error = nullptr;
        const int rc = sqlite3_exec(MainDatabase().handle(), script.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        ASSERT_EQ(rc, SQLITE_OK) << message;
        ASSERT_EQ(LoadFestivals(), 1);
    }
    void TearDown() override { FreeFestivals(); }

    test::MainDatabaseFixture db_;
};

TEST_F(FestivalDataTest, EveryRowIsOneTheEditorCanShow) {
    ASSERT_GE(Festivals().Count(), 25u);
    std::set<std::string> names;
    for (const auto& entry : Festivals()) {
        const FestivalRecord& r = *entry.second;
        const std::string utf8 = GbkToUtf8(r.name);
        SCOPED_TRACE(utf8);
        EXPECT_TRUE(names.insert(r.name).second) << "listed twice";
        EXPECT_FALSE(r.name.empty());
        EXPECT_LE(r.name.size(), 14u);  // the editor's limit
        EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "not GBK";
        EXPECT_EQ(r.enabled, 1);
        EXPECT_LE(r.colour, 0xFFFFFFu);
        EXPECT_TRUE(r.order == 1 || r.order == 3 || r.order == 5);
        EXPECT_GE(r.beginYear, 1890);
        EXPECT_LE(r.beginYear, 2000);
        EXPECT_GE(r.month, 1);
        EXPECT_LE(r.month, 12);
        switch (r.type) {
            case kFestivalGregorian:
                EXPECT_TRUE(IsValidDate(2008, r.month, r.day));
                break;
            case kFestivalLunar:
                EXPECT_LE(r.day, 30);
                break;
            case kFestivalWeekday:
                EXPECT_GE(r.weekNumber, 1);
                EXPECT_LE(r.weekNumber, 6);
                EXPECT_LE(r.weekday, 6);
                break;
            default:
                ADD_FAILURE() << "type " << int{r.type};
        }
    }
}

TEST_F(FestivalDataTest, FallOnThePublishedDates) {
    struct Case {
        int y, m, d;
        const char* name;
    };
    const Case cases[] = {
        {2026, 2, 17, "春节"},   {2025, 10, 6, "中秋节"}, {2013, 2, 9, "除夕"},
        {2008, 2, 6, "除夕"},    {2025, 1, 28, "除夕"},   {2024, 2, 24, "元宵节"},
        {2025, 5, 31, "端午节"}, {2025, 1, 7, "腊八节"},  {2008, 5, 11, "母亲节"},
        {2025, 6, 15, "父亲节"}, {2026, 11, 26, "感恩节"}, {1949, 10, 1, "国庆节"},
        {1927, 8, 1, "建军节"},  {2024, 9, 10, "教师节"},  {2024, 12, 25, "圣诞节"},
    };
    for (const Case& c : cases) {
        const std::vector<FestivalItem> items = GetDayFestivals(c.y, c.m, c.d);
        ASSERT_FALSE(items.empty()) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(GbkToUtf8(items.front().name), GbkToUtf8(c.name)) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST_F(FestivalDataTest, NotBeforeTheirFirstYearNorOnNeighbouringDays) {
    struct Case {
        int y, m, d;
    };
    // 国庆节 before 1949, 建军节 before 1927, the days beside 除夕 2013 and 母亲节 2008.
    const Case quiet[] = {{1948, 10, 1}, {1926, 8, 1}, {2013, 2, 8}, {2008, 5, 10}, {2008, 5, 18}};
    for (const Case& c : quiet) {
        for (const FestivalItem& item : GetDayFestivals(c.y, c.m, c.d)) {
            ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d << ": " << GbkToUtf8(item.name);
        }
    }
    // 2013-02-10 is 春节 alone: the eve is the day before.
    const std::vector<FestivalItem> newYear = GetDayFestivals(2013, 2, 10);
    ASSERT_EQ(newYear.size(), 1u);
    EXPECT_EQ(newYear[0].name, "春节");
}

}  // namespace
}  // namespace rilo
