// The festival dialogs' rules: the list's texts, the editor's choices and positions, what a
// save refuses, and that memory follows the database file only when the file took a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TextCodec.h"
#include "festivals/FestivalForms.h"
#include "festivals/Festivals.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

FestivalRecord Rule(std::uint8_t type, std::uint8_t month, std::uint8_t day, std::uint8_t weekNumber = 0,
                    std::uint8_t weekday = 0) {
    FestivalRecord r;
    r.type = type;
    r.month = month;
    r.day = day;
    r.weekNumber = weekNumber;
    r.weekday = weekday;
    return r;
}

std::string Utf8(const std::string& gbk) { return GbkToUtf8(gbk); }

TEST(FestivalListTextTest, DateRuleOfEachType) {
    struct Case {
        const char* name;
        FestivalRecord record;
        const char* text;
    } cases[] = {
        {"Gregorian day", Rule(kFestivalGregorian, 5, 1), "阳历 05 月 01 日"},
        {"lunar day", Rule(kFestivalLunar, 8, 15), "农历 08 月 15 日"},
        {"lunar day 30", Rule(kFestivalLunar, 12, 30), "农历 12 月 30 日"},
        {"lunar day 0 is the month's last day", Rule(kFestivalLunar, 12, 0), "农历 12 月 最后一天"},
        {"second Sunday of May", Rule(kFestivalWeekday, 5, 1, 2, 0), "每年 05 月 第 2 个星期日"},
        {"fourth Thursday", Rule(kFestivalWeekday, 11, 1, 4, 4), "每年 11 月 第 4 个星期四"},
        {"last Monday", Rule(kFestivalWeekday, 3, 1, kLastWeekday, 1), "每年 03 月 倒数第 1 个星期一"},
        {"second to last Monday", Rule(kFestivalWeekday, 3, 1, kSecondToLastWeekday, 1),
         "每年 03 月 倒数第 2 个星期一"},
        {"unknown type", Rule(7, 1, 1), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(FestivalDateText(c.record)), Utf8(c.text)) << c.name;
    }
}

TEST(FestivalListTextTest, RowCellsInColumnOrder) {
    FestivalRecord r = Rule(kFestivalLunar, 8, 15);
    r.name = "中秋节";
    r.beginYear = 7;
    r.order = kOrderHigh;
    r.enabled = 1;
    const std::vector<std::string> shown = {"", "中秋节", "0007", "农历", "农历 08 月 15 日", "高", "有效"};
    EXPECT_EQ(FestivalListCells(r), shown);

    r.type = kFestivalWeekday;
    r.weekNumber = 1;
    r.enabled = 0;
    r.order = 0;
    r.beginYear = 1949;
    const std::vector<std::string> hidden = {"", "中秋节", "1949", "星期", "每年 08 月 第 1 个星期日", "中", "无效"};
    EXPECT_EQ(FestivalListCells(r), hidden);
    EXPECT_EQ(FestivalListCells(Rule(kFestivalGregorian, 1, 1))[3], "阳历");
}

TEST(FestivalEditorChoicesTest, ListsOfTheEditor) {
    const std::vector<std::string> months = FestivalMonthChoices();
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front(), "1月");
    EXPECT_EQ(months.back(), "12月");

    const std::vector<std::string> solar = FestivalDayChoices(kFestivalGregorian);
    ASSERT_EQ(solar.size(), 31u);
    EXPECT_EQ(solar.front(), "1日");
    EXPECT_EQ(solar.back(), "31日");
    EXPECT_EQ(FestivalDayChoices(kFestivalWeekday), solar);  // hidden there, but filled alike

    const std::vector<std::string> lunar = FestivalDayChoices(kFestivalLunar);
    ASSERT_EQ(lunar.size(), 31u);
    EXPECT_EQ(lunar[29], "30日");
    EXPECT_EQ(lunar[30], "最后一天");

    const std::vector<std::string> weeks = {"第1个", "第2个", "第3个", "第4个", "倒数第1个", "倒数第2个"};
    EXPECT_EQ(FestivalWeekNumberChoices(), weeks);
    EXPECT_EQ(FestivalPriorityChoices(), (std::vector<std::string>{"高", "中", "低"}));
}

TEST(FestivalEditorChoicesTest, DayPositionsAndBack) {
    struct Case {
        const char* name;
        int type, day, index, dayAgain;
    } cases[] = {
        {"Gregorian first", kFestivalGregorian, 1, 0, 1},
        {"Gregorian 31", kFestivalGregorian, 31, 30, 31},
        {"Gregorian 0 is not offered", kFestivalGregorian, 0, 0, 1},
        {"Gregorian 32 is not offered", kFestivalGregorian, 32, 0, 1},
        {"lunar 15", kFestivalLunar, 15, 14, 15},
        {"lunar 30", kFestivalLunar, 30, 29, 30},
        {"lunar last day", kFestivalLunar, 0, 30, 0},
        {"lunar 31 is not offered", kFestivalLunar, 31, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FestivalDayIndex(c.type, c.day), c.index) << c.name;
        EXPECT_EQ(FestivalDayOfIndex(c.type, c.index), c.dayAgain) << c.name;
    }
    EXPECT_EQ(FestivalMonthIndex(12), 11);
    EXPECT_EQ(FestivalMonthIndex(13), 0);
    EXPECT_EQ(FestivalWeekNumberIndex(6), 5);
    EXPECT_EQ(FestivalWeekNumberIndex(0), 0);
    EXPECT_EQ(FestivalWeekdayIndex(6), 6);
    EXPECT_EQ(FestivalWeekdayIndex(7), 0);
}

TEST(FestivalEditorChoicesTest, PriorityOfEveryStoredOrderSurvivesASaveWithoutChange) {
    struct Case {
        int order;
        int index;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 1}, {7, 1}, {255, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(PriorityIndexOfOrder(c.order), c.index) << c.order;
        EXPECT_EQ(OrderOfPriorityIndex(c.index, c.order), c.order) << c.order;
    }
    // A choice the user changed stores its own order.
    EXPECT_EQ(OrderOfPriorityIndex(0, 0), kOrderHigh);
    EXPECT_EQ(OrderOfPriorityIndex(2, 7), kOrderLow);
    EXPECT_EQ(OrderOfPriorityIndex(1, 1), kOrderMedium);
    EXPECT_EQ(OrderOfPriorityIndex(1, 5), kOrderMedium);
}

FestivalForm Filled(const char* name, const char* year, int month, int dayIndex) {
    FestivalForm f = FestivalFormOf(NewFestivalRecord(kFestivalGregorian), kFestivalGregorian);
    f.name = name;
    f.beginYear = year;
    f.monthIndex = month - 1;
    f.dayIndex = dayIndex;
    return f;
}

TEST(FestivalEditorValidationTest, WhatASaveRefuses) {
    struct Case {
        const char* name;
        int type;
        FestivalForm form;
        const char* refusal;  // "" when it saves
    } cases[] = {
        {"a plain festival", kFestivalGregorian, Filled("元旦", "1900", 1, 0), ""},
        {"year 0", kFestivalGregorian, Filled("元旦", "0", 1, 0), ""},
        {"year 9999 with spaces", kFestivalGregorian, Filled("元旦", " 9999 ", 1, 0), ""},
        {"14 bytes", kFestivalGregorian, Filled("消费者权益日节", "1", 1, 0), ""},
        {"empty name", kFestivalGregorian, Filled("", "1900", 1, 0), "请填入节日名称。"},
        {"blank name", kFestivalGregorian, Filled("   ", "1900", 1, 0), "请填入节日名称。"},
        {"16 bytes", kFestivalGregorian, Filled("消费者权益日节日", "1", 1, 0), "请填入不多于14个的字符。"},
        {"letters for a year", kFestivalGregorian, Filled("元旦", "19x0", 1, 0), "请键入一个整数。"},
        {"no year", kFestivalGregorian, Filled("元旦", "", 1, 0), "请键入一个整数。"},
        {"a sign alone", kFestivalGregorian, Filled("元旦", "-", 1, 0), "请键入一个整数。"},
        {"year -1", kFestivalGregorian, Filled("元旦", "-1", 1, 0), "开始年份请键入 0 到 9999 之间的整数。"},
        {"year 10000", kFestivalGregorian, Filled("元旦", "10000", 1, 0), "开始年份请键入 0 到 9999 之间的整数。"},
        {"year 65536", kFestivalGregorian, Filled("元旦", "65536", 1, 0), "开始年份请键入 0 到 9999 之间的整数。"},
        {"a huge year", kFestivalGregorian, Filled("元旦", "99999999999999999999", 1, 0),
         "开始年份请键入 0 到 9999 之间的整数。"},
        {"2月29日 exists in leap years", kFestivalGregorian, Filled("闰日", "0", 2, 28), ""},
        {"2月30日", kFestivalGregorian, Filled("二月", "0", 2, 29), "2月没有30日, 请另选节日日期。"},
        {"4月31日", kFestivalGregorian, Filled("四月", "0", 4, 30), "4月没有31日, 请另选节日日期。"},
        {"12月31日", kFestivalGregorian, Filled("年末", "0", 12, 30), ""},
        {"lunar 2月30日", kFestivalLunar, Filled("二月", "0", 2, 29), ""},
        {"lunar last day", kFestivalLunar, Filled("除夕", "0", 12, 30), ""},
        // A weekday rule's day list is hidden: whatever it holds is no refusal.
        {"weekday rule", kFestivalWeekday, Filled("母亲节", "1914", 2, 30), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(ValidateFestivalForm(c.form, c.type)), Utf8(c.refusal)) << c.name;
    }
}

TEST(FestivalEditorValidationTest, ANewFestivalSavedUnchangedIsShownBlueAndMedium) {
    for (int type : {kFestivalGregorian, kFestivalLunar, kFestivalWeekday}) {
        const FestivalRecord fresh = NewFestivalRecord(type);
        FestivalForm form = FestivalFormOf(fresh, type);
        EXPECT_EQ(form.name, "");
        EXPECT_EQ(form.beginYear, "0");
        form.name = "新";
        ASSERT_EQ(ValidateFestivalForm(form, type), "") << type;
        const FestivalRecord saved = FestivalFromForm(form, type, fresh);
        EXPECT_EQ(saved.type, type);
        EXPECT_EQ(saved.enabled, 1) << type;
        EXPECT_EQ(saved.colour, 0xFF0000u) << "blue: red 0, green 0, blue 255";
        EXPECT_EQ(saved.beginYear, 0);
        EXPECT_EQ(saved.order, kOrderMedium);
        EXPECT_EQ(saved.month, 1);
        EXPECT_EQ(saved.day, 1);
        EXPECT_EQ(saved.weekNumber, 1);
        EXPECT_EQ(saved.weekday, 0);
    }
}

TEST(FestivalEditorValidationTest, FieldsWrittenOverTheRecord) {
    FestivalRecord stored = Rule(kFestivalWeekday, 5, 1, 2, 0);
    stored.id = 12;
    stored.name = "母亲节很长的名字";
    stored.order = 2;
    stored.colour = 0x8C32DC;
    FestivalForm form = FestivalFormOf(stored, kFestivalWeekday);
    form.name = "母亲节";
    form.shown = 0;
    form.beginYear = "1914";
    form.weekNumberIndex = 5;
    form.weekdayIndex = 6;
    form.dayIndex = 20;  // hidden for a weekday rule
    FestivalRecord saved = FestivalFromForm(form, kFestivalWeekday, stored);
    EXPECT_EQ(saved.id, 12);
    EXPECT_EQ(saved.name, "母亲节") << "a shorter name replaces the whole name";
    EXPECT_EQ(saved.enabled, 0);
    EXPECT_EQ(saved.beginYear, 1914);
    EXPECT_EQ(saved.weekNumber, kSecondToLastWeekday);
    EXPECT_EQ(saved.weekday, 6);
    EXPECT_EQ(saved.day, 1);
    EXPECT_EQ(saved.order, 2);
    EXPECT_EQ(saved.colour, 0x8C32DCu);

    FestivalRecord eve = Rule(kFestivalLunar, 12, 29);
    eve.weekNumber = 3;
    form = FestivalFormOf(eve, kFestivalLunar);
    form.name = "除夕";
    form.dayIndex = 30;  // "最后一天"
    form.priorityIndex = 0;
    saved = FestivalFromForm(form, kFestivalLunar, eve);
    EXPECT_EQ(saved.day, 0);
    EXPECT_EQ(saved.weekNumber, 3) << "a date rule's week fields stay as they were";
    EXPECT_EQ(saved.order, kOrderHigh);
}

class FestivalStoreTest : public ::testing::Test {
protected:
    void SetUp() override { FreeFestivals(); }
    void TearDown() override { FreeFestivals(); }

    FestivalRecord Named(const char* name) {
        FestivalRecord r = NewFestivalRecord(kFestivalGregorian);
        r.name = name;
        return r;
    }
    std::string StoredName(std::int32_t id) {
        SqlTable t;
        if (!QueryTable("SELECT f_name FROM festivals WHERE f_id = ?", {static_cast<int>(id)}, &t) || t.rows() != 1) {
            return "<none>";
        }
        return t.Text(0, 0);
    }
    // The same file through a connection that may only read: every write is refused.
    void MakeReadOnly() {
        CloseDatabase();
        ASSERT_TRUE(MainDatabase().OpenReadOnly(db_.path()));
    }

    test::MainDatabaseFixture db_;
};

TEST_F(FestivalStoreTest, ChangesReachTheFileAndTheCollection) {
    std::int32_t id = 0;
    std::string error;
    ASSERT_TRUE(StoreNewFestival(Named("新节"), &id, &error)) << error;
    ASSERT_NE(FindFestival(id), nullptr);
    EXPECT_EQ(StoredName(id), "新节");

    FestivalRecord edited = *FindFestival(id);
    edited.name = "改名";
    ASSERT_TRUE(StoreEditedFestival(edited, &error)) << error;
    EXPECT_EQ(FindFestival(id)->name, "改名");
    EXPECT_EQ(StoredName(id), "改名");

    ASSERT_TRUE(RemoveFestival(id, &error)) << error;
    EXPECT_EQ(FindFestival(id), nullptr);
    EXPECT_EQ(StoredName(id), "<none>");
}

TEST_F(FestivalStoreTest, ARefusedWriteChangesNeitherMemoryNorFile) {
    std::int32_t id = 0;
    std::string error;
    ASSERT_TRUE(StoreNewFestival(Named("旧名"), &id, &error));
    MakeReadOnly();

    FestivalRecord edited = *FindFestival(id);
    edited.name = "新名";
    edited.order = kOrderHigh;
    EXPECT_FALSE(StoreEditedFestival(edited, &error));
    EXPECT_NE(error.find("readonly"), std::string::npos) << error;
    EXPECT_EQ(FindFestival(id)->name, "旧名");
    EXPECT_EQ(FindFestival(id)->order, kOrderMedium);

    error.clear();
    std::int32_t other = 0;
    EXPECT_FALSE(StoreNewFestival(Named("另一个"), &other, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Festivals().Count(), 1u);

    error.clear();
    EXPECT_FALSE(RemoveFestival(id, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(FindFestival(id), nullptr);
    EXPECT_EQ(StoredName(id), "旧名");

    // A festival the collection does not hold is not written at all.
    EXPECT_FALSE(StoreEditedFestival(Named("无"), &error));
}

}  // namespace
}  // namespace rilo
