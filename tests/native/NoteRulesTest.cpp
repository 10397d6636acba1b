#include <gtest/gtest.h>

#include <string>

#include "notes/NoteRules.h"

namespace rilo {
namespace {

NoteRecord Stored(NoteRect r, int fullSize) {
    NoteRecord n;
    n.left = r.left;
    n.top = r.top;
    n.right = r.right;
    n.bottom = r.bottom;
    n.fullSize = fullSize;
    return n;
}

std::string Text(const NoteRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(NotePlace, StoringKeepsTheFullSizeOfARolledUpNote) {
    const struct {
        const char* name;
        NoteRect stored;
        bool fullSize;
        NoteRect window;
        NoteRect expected;
        bool changed;
    } cases[] = {
        {"full size takes the window", {10, 20, 310, 270}, true, {40, 50, 440, 350}, {40, 50, 440, 350}, true},
        {"rolled up moves the whole rectangle", {10, 20, 310, 270}, false, {100, 200, 350, 250},
         {100, 200, 400, 450}, true},
        {"rolled up in place changes nothing", {10, 20, 310, 270}, false, {10, 20, 260, 70}, {10, 20, 310, 270},
         false},
        {"moved off the top-left corner", {10, 20, 310, 270}, false, {-2000, -30, -1750, 20},
         {-2000, -30, -1700, 220}, true},
    };
    for (const auto& c : cases) {
        NoteRecord n = Stored(c.stored, c.fullSize ? 1 : 0);
        EXPECT_EQ(StoreNotePlace(n, c.fullSize, c.window), c.changed) << c.name;
        EXPECT_EQ(Text(RectOf(n)), Text(c.expected)) << c.name;
        EXPECT_EQ(n.fullSize, c.fullSize ? 1 : 0) << c.name;
    }
    // Only the flag differs: still a change to store.
    NoteRecord n = Stored({0, 0, 300, 250}, 1);
    EXPECT_TRUE(StoreNotePlace(n, false, {0, 0, 250, 50}));
    EXPECT_EQ(Text(RectOf(n)), "0,0,300,250");
}

TEST(NotePlace, RollUpMoveAndUnrollComeBackToTheStoredSize) {
    NoteRecord n = Stored({100, 100, 420, 360}, 1);  // 320 x 260
    // Rolled up: the flag first, then the window takes the strip's size where it is.
    NoteRect window = RolledUpRect(RectOf(n));
    EXPECT_EQ(Text(window), "100,100,350,150");
    StoreNotePlace(n, false, window);
    // Dragged somewhere else while rolled up.
    window = {500, 40, 750, 90};
    StoreNotePlace(n, false, window);
    EXPECT_EQ(Text(RectOf(n)), "500,40,820,300");
    // Unrolled there at the stored size, which the next store keeps.
    window = UnrolledRect(&n, window, 250, 50);
    EXPECT_EQ(Text(window), "500,40,820,300");
    StoreNotePlace(n, true, window);
    EXPECT_EQ(Text(RectOf(n)), "500,40,820,300");
}

TEST(NotePlace, UnrollingWithoutAStoredSizeUsesTheRememberedOneAndNeverLessThanTheMinimum) {
    const NoteRect window{10, 10, 260, 60};
    EXPECT_EQ(Text(UnrolledRect(nullptr, window, 300, 200)), "10,10,310,210") << "a note not saved yet";
    NoteRecord damaged = Stored({10, 10, 5, -40}, 0);  // a negative size from an older release
    EXPECT_EQ(Text(UnrolledRect(&damaged, window, 280, 220)), "10,10,290,230");
    EXPECT_EQ(Text(UnrolledRect(nullptr, window, 100, 10)), "10,10,260,60");
    EXPECT_FALSE(HasStoredSize(damaged));
}

TEST(NotePlace, AWindowOffTheScreenComesBackOntoTheArea) {
    const NoteRect area{0, 0, 1280, 994};
    const struct {
        const char* name;
        NoteRect rect;
        NoteRect expected;
    } cases[] = {
        {"inside stays", {100, 100, 400, 350}, {100, 100, 400, 350}},
        {"past the right and bottom", {3000, 2000, 3300, 2250}, {980, 744, 1280, 994}},
        {"past the left and top", {-900, -500, -600, -250}, {0, 0, 300, 250}},
        {"larger than the area keeps its top-left corner in sight", {-50, 100, 1500, 1200}, {0, 0, 1550, 1100}},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(MoveOntoArea(c.rect, area)), Text(c.expected)) << c.name;
}

TEST(NoteTitle, MeasuredInGbkBytes) {
    std::string chinese63, chinese64;
    for (int i = 0; i < 63; ++i) chinese63 += "字";
    chinese64 = chinese63 + "字";
    const struct {
        const char* name;
        std::string title;
        NoteTitleCheck expected;
    } cases[] = {
        {"empty", "", NoteTitleCheck::kTooShort},
        {"one letter", "a", NoteTitleCheck::kTooShort},
        {"one Chinese character", "字", NoteTitleCheck::kAccepted},
        {"two letters", "ab", NoteTitleCheck::kAccepted},
        {"127 letters", std::string(127, 'x'), NoteTitleCheck::kAccepted},
        {"128 letters", std::string(128, 'x'), NoteTitleCheck::kTooLong},
        {"63 Chinese characters", chinese63, NoteTitleCheck::kAccepted},
        {"64 Chinese characters (128 bytes)", chinese64, NoteTitleCheck::kTooLong},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckNoteTitle(c.title), c.expected) << c.name;
        EXPECT_EQ(NoteTitleMessage(CheckNoteTitle(c.title)).empty(), c.expected == NoteTitleCheck::kAccepted)
            << c.name;
    }
    EXPECT_EQ(NoteTitleMessage(NoteTitleCheck::kTooShort), "便签标题输入不正确");
}

TEST(NoteFooter, CreationTimeInLocalTime) {
    // TZ=Asia/Shanghai for the unit tests.
    EXPECT_EQ(NoteFooterText(1700000000), "创建时间: 2023-11-15 06:13:20");
}

}  // namespace
}  // namespace rilo
