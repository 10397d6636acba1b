#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "festivals/Festivals.h"
#include "monthview/MonthModel.h"
#include "reminders/Reminders.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

#define EXPECT_TEXT(actual, expected) EXPECT_EQ(GbkToUtf8(actual), GbkToUtf8(expected))

// The size the main window gives the panel.
const MonthGeometry kPanel(526, 402);

TEST(MonthViewGeometry, CellsOfThePanelSize) {
    EXPECT_EQ(kPanel.cellWidth(), 74);
    EXPECT_EQ(kPanel.rowHeight(), 51);
    EXPECT_EQ(kPanel.gridBottom(), 362);
    EXPECT_EQ(kPanel.Cell(0, 0), (GridRect{1, 51, 75, 102}));
    EXPECT_EQ(kPanel.Cell(1, 1), (GridRect{76, 103, 150, 154}));
    // The last cell ends on the grid's bottom line and one pixel before the right frame.
    EXPECT_EQ(kPanel.Cell(5, 6), (GridRect{451, 311, 525, 362}));
    EXPECT_EQ(kPanel.TodayLine(), (GridRect{1, 363, 525, 401}));
    EXPECT_EQ(kPanel.NumberArea(0, 0), (GridRect{1, 51, 75, 82}));
    EXPECT_EQ(kPanel.WordArea(0, 0), (GridRect{1, 81, 75, 102}));
    EXPECT_EQ(kPanel.WeekdayHeader(6), (GridRect{450, 25, 525, 49}));
    // The inner lines run in the one-pixel gaps between the cells.
    EXPECT_EQ(kPanel.HorizontalLines(), (std::vector<int>{102, 154, 206, 258, 310}));
    EXPECT_EQ(kPanel.VerticalLines(), (std::vector<int>{75, 150, 225, 300, 375, 450}));
}

// Days by cell, from the published calendar: 1 March 2008 is a Saturday, 1 February 2015 a
// Sunday (a 28-day February in exactly four rows).
TEST(MonthViewGeometry, WhichDayEachCellShows) {
    struct Case {
        const char* name;
        int year, month;
        int firstCell, lastCell;
    } cases[] = {
        {"March 2008", 2008, 3, 6, 36},
        {"February 2015", 2015, 2, 0, 27},
        {"February 2008 (leap)", 2008, 2, 5, 33},
        {"August 2015 (six rows)", 2015, 8, 6, 36},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < kGridCells; ++k) {
            const int expected = k >= c.firstCell && k <= c.lastCell ? k - c.firstCell + 1 : 0;
            EXPECT_EQ(CellDay(c.year, c.month, k), expected) << c.name << " cell " << k;
        }
    }
    EXPECT_EQ(CellDay(2015, 8, -1), 0);
    EXPECT_EQ(CellDay(2015, 8, 42), 0);
}

TEST(MonthViewGeometry, TooltipHitTest) {
    struct Case {
        const char* name;
        int x, y;
        int day;
    } cases[] = {
        {"the 1st, row 0 column 6", 460, 60, 1},
        {"empty cell before it", 10, 60, 0},
        {"top pixel row of the grid", 460, 51, 0},
        {"first row below that", 460, 52, 1},
        {"gap line between columns", 75, 120, 0},
        {"the 2nd, Sunday of row 1", 1, 103, 2},
        {"the 31st, row 5 column 1", 140, 361, 31},
        {"grid bottom line", 140, 362, 0},
        {"empty cell after the 31st", 200, 330, 0},
        {"weekday header", 460, 30, 0},
        {"today line", 460, 380, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DayAt(kPanel, 2008, 3, c.x, c.y), c.day) << c.name;
}

TEST(MonthViewGeometry, ClickSelectsRowAndColumn) {
    struct Case {
        const char* name;
        int x, y;
        bool inside;
        int row, column;
    } cases[] = {
        {"above the rows", 10, 51, false, 0, 0},
        {"first row", 10, 52, true, 0, 0},
        {"last pixel of column 0", 74, 60, true, 0, 0},
        {"gap line counts to the right", 75, 60, true, 0, 1},
        {"last pixel of row 0", 10, 101, true, 0, 0},
        {"gap line counts below", 10, 102, true, 1, 0},
        {"last row", 500, 361, true, 5, 6},
        {"grid bottom line", 500, 362, false, 0, 0},
        {"right frame line", 525, 120, true, 1, 0},
    };
    for (const Case& c : cases) {
        int row = -9, column = -9;
        ASSERT_EQ(kPanel.ClickedCell(c.x, c.y, &row, &column), c.inside) << c.name;
        if (c.inside) {
            EXPECT_EQ(row, c.row) << c.name;
            EXPECT_EQ(column, c.column) << c.name;
        }
    }
    EXPECT_TRUE(kPanel.InPictureMenuArea(52));
    EXPECT_TRUE(kPanel.InPictureMenuArea(377));
    EXPECT_FALSE(kPanel.InPictureMenuArea(51));
    EXPECT_FALSE(kPanel.InPictureMenuArea(378));
}

TEST(MonthViewState, NavigationStaysWithinTheLunarTable) {
    using Step = std::function<void(MonthViewState&)>;
    const Step previousYear = [](MonthViewState& s) { s.PreviousYear(); };
    const Step previousMonth = [](MonthViewState& s) { s.PreviousMonth(); };
    const Step nextMonth = [](MonthViewState& s) { s.NextMonth(); };
    const Step nextYear = [](MonthViewState& s) { s.NextYear(); };
    struct Case {
        const char* name;
        int year, month;
        Step step;
        int toYear, toMonth;
    } cases[] = {
        {"previous month across a year", 2008, 1, previousMonth, 2007, 12},
        {"next month across a year", 2008, 12, nextMonth, 2009, 1},
        {"previous year", 2008, 3, previousYear, 2007, 3},
        {"next year", 2008, 3, nextYear, 2009, 3},
        {"previous month at February 1900", 1900, 2, previousMonth, 1900, 2},
        {"previous month from March 1900", 1900, 3, previousMonth, 1900, 2},
        {"previous year in 1900", 1900, 5, previousYear, 1900, 5},
        {"previous year from January 1901", 1901, 1, previousYear, 1900, 2},
        {"next month at December 2100", 2100, 12, nextMonth, 2100, 12},
        {"next month into 2100", 2099, 12, nextMonth, 2100, 1},
        {"next year in 2100", 2100, 3, nextYear, 2100, 3},
        {"year list: 1900 while January", 1901, 1, [](MonthViewState& s) { s.ChooseYear(1900); }, 1900, 2},
        {"month list: January while 1900", 1900, 5, [](MonthViewState& s) { s.ChooseMonth(1); }, 1900, 2},
        {"month list", 2008, 5, [](MonthViewState& s) { s.ChooseMonth(11); }, 2008, 11},
        {"year list", 2008, 5, [](MonthViewState& s) { s.ChooseYear(2100); }, 2100, 5},
    };
    for (const Case& c : cases) {
        MonthViewState state(c.year, c.month, 20);
        c.step(state);
        EXPECT_EQ(state.year(), c.toYear) << c.name;
        EXPECT_EQ(state.month(), c.toMonth) << c.name;
        EXPECT_EQ(state.selectedDay(), 1) << c.name;
    }
    // A today outside the range still views a month inside it.
    MonthViewState late(2101, 3, 1);
    EXPECT_EQ(late.year(), 2100);
    EXPECT_EQ(late.month(), 12);
}

TEST(MonthViewState, TodayButtonClicksAndRefresh) {
    MonthViewState state(2008, 3, 10);
    EXPECT_EQ(state.selectedDay(), 10);
    EXPECT_EQ(state.selectedRow(), -1);
    EXPECT_EQ(state.previousRow(), -2);

    state.Click(2, 3);
    state.Click(4, 1);
    EXPECT_EQ(state.previousRow(), 2);
    EXPECT_EQ(state.previousColumn(), 3);
    state.NoteSelectedDay();
    EXPECT_EQ(state.selectedDay(), 24);  // row 4, column 1 of March 2008
    state.Click(5, 2);                   // empty cell: the selected day stays
    state.NoteSelectedDay();
    EXPECT_EQ(state.selectedDay(), 24);

    // Today's month already shown: nothing changes, not even the selected day.
    EXPECT_FALSE(state.GoToToday());
    EXPECT_EQ(state.selectedDay(), 24);

    state.NextYear();
    EXPECT_TRUE(state.GoToToday());
    EXPECT_EQ(state.year(), 2008);
    EXPECT_EQ(state.month(), 3);
    EXPECT_EQ(state.selectedDay(), 10);
    EXPECT_EQ(state.selectedRow(), 5);  // the button keeps the clicked cell

    state.RefreshToday(2008, 4, 1);
    EXPECT_EQ(state.month(), 4);
    EXPECT_EQ(state.selectedDay(), 1);
    EXPECT_EQ(state.selectedRow(), -1);
    EXPECT_EQ(state.selectedColumn(), -1);
    EXPECT_EQ(state.previousRow(), -2);
    EXPECT_EQ(state.previousColumn(), -2);
}

class MonthViewCells : public ::testing::Test {
protected:
    void SetUp() override {
        FreeFestivals();
        FreeReminders();
        SetCurrentClock(&clock_);
    }
    void TearDown() override {
        SetCurrentClock(nullptr);
        FreeFestivals();
        FreeReminders();
    }

    void AddGregorianFestival(int month, int day, int order, std::uint32_t colour, const char* name) {
        FestivalRecord f;
        f.type = kFestivalGregorian;
        f.beginYear = 1900;
        f.month = static_cast<std::uint8_t>(month);
        f.day = static_cast<std::uint8_t>(day);
        f.enabled = 1;
        f.order = static_cast<std::uint8_t>(order);
        f.colour = colour;
        f.name = name;
        ASSERT_NE(AddFestival(std::make_unique<FestivalRecord>(f)), nullptr);
    }
    void AddReminderAt(TimeValue alarm) {
        ReminderRecord r;
        r.enabled = 1;
        r.subject = "开会";
        r.frequency = kReminderOnce;
        r.alarmTime = alarm;
        r.startTime = LocalTime(2008, 1, 1);
        r.endTime = LocalTime(2008, 12, 31, 23, 59, 59);
        ASSERT_EQ(AddReminder(r), 1);
    }
    static const DayCell& CellOf(const std::vector<DayCell>& cells, int day) {
        for (const DayCell& c : cells) {
            if (c.day == day) return c;
        }
        static const DayCell none;
        return none;
    }

    test::MainDatabaseFixture db_;
    ManualClock clock_{LocalTime(2008, 1, 15, 12, 0)};
};

TEST_F(MonthViewCells, FestivalsSolarTermsLunarLabelsAndReminders) {
    AddGregorianFestival(2, 4, kOrderHigh, 255, "测试节");
    AddGregorianFestival(2, 14, kOrderLow, 0xFF0000, "情人节");
    AddReminderAt(LocalTime(2008, 2, 20, 9, 30));

    MonthViewState state(2008, 1, 15);
    state.NextMonth();
    const std::vector<DayCell> cells = MonthCells(state, kPanel, true);
    ASSERT_EQ(cells.size(), 42u);

    struct Case {
        int day;
        const char* word;
        std::uint32_t colour;
        bool more, reminder;
    } cases[] = {
        {4, "测试节", 255, true, false},       // a high festival before 立春, which brings the mark
        {19, "雨水", 0x6400, false, false},    // only a solar term: dark green, no mark
        {14, "情人节", 0xFF0000, false, false},
        {7, "一月大", kGridBlack, false, false},  // lunar new year: the month's name
        {8, "初二", kGridBlack, false, false},
        {20, "十四", kGridBlack, false, true},
    };
    for (const Case& c : cases) {
        const DayCell& cell = CellOf(cells, c.day);
        EXPECT_EQ(cell.number, std::to_string(c.day));
        EXPECT_TEXT(cell.word, c.word) << "day " << c.day;
        EXPECT_EQ(cell.wordColour, c.colour) << "day " << c.day;
        EXPECT_EQ(cell.moreFestivals, c.more) << "day " << c.day;
        EXPECT_EQ(cell.reminder, c.reminder) << "day " << c.day;
    }
    // Empty cells carry nothing.
    EXPECT_EQ(cells[0].day, 0);
    EXPECT_TRUE(cells[0].number.empty());
    EXPECT_TRUE(cells[0].word.empty());
}

TEST_F(MonthViewCells, NumberColoursAndFills) {
    MonthViewState state(2008, 3, 10);
    state.Click(0, 6);  // the 1st
    std::vector<DayCell> cells = MonthCells(state, kPanel, false);
    EXPECT_EQ(cells[6].day, 1);
    EXPECT_EQ(cells[6].numberColour, kGridRed);  // Saturday
    EXPECT_EQ(cells[7].numberColour, kGridRed);  // Sunday the 2nd
    EXPECT_EQ(cells[8].numberColour, kGridBlack);
    EXPECT_EQ(cells[6].fill, CellFill::kNone);  // selected, but the setting is off
    EXPECT_EQ(CellOf(cells, 10).fill, CellFill::kToday);

    cells = MonthCells(state, kPanel, true);
    EXPECT_EQ(cells[6].fill, CellFill::kSelected);
    EXPECT_EQ(CellOf(cells, 10).fill, CellFill::kToday);

    // Today wins over the selection; an empty selected cell shows nothing.
    state.Click(2, 1);  // the 10th
    cells = MonthCells(state, kPanel, true);
    EXPECT_EQ(cells[15].day, 10);
    EXPECT_EQ(cells[15].fill, CellFill::kToday);
    state.Click(0, 0);
    cells = MonthCells(state, kPanel, true);
    EXPECT_EQ(cells[0].fill, CellFill::kNone);

    // Another month has no today cell; the selection stays at its place in the grid.
    state.NextMonth();
    state.Click(1, 1);
    cells = MonthCells(state, kPanel, true);
    for (const DayCell& c : cells) EXPECT_NE(c.fill, CellFill::kToday);
    EXPECT_EQ(cells[8].fill, CellFill::kSelected);
}

}  // namespace
}  // namespace rilo
