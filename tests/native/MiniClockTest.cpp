// The mini clock's portable geometry: hands, digit pieces, skin scan, menus and placement.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "store/Skins.h"
#include "widgets/MiniClock.h"

namespace rilo {
namespace {

using H = ClockHand;

TEST(MiniClockHands, ThreeOClockPointsMinuteUpAndHourRight) {
    // 100 x 100 face, centre (50, 50). Minute 0 lies vertical, so its base fans horizontally;
    // hour value 15 lies horizontal, so its base fans vertically.
    const std::vector<HandStroke> expected = {
        {H::Minute, {50, 11}, {50, 45}}, {H::Minute, {50, 15}, {48, 45}}, {H::Minute, {50, 15}, {49, 45}},
        {H::Minute, {50, 15}, {51, 45}}, {H::Minute, {50, 15}, {52, 45}},
        {H::Hour, {78, 50}, {55, 50}},   {H::Hour, {74, 50}, {55, 48}},   {H::Hour, {74, 50}, {55, 49}},
        {H::Hour, {74, 50}, {55, 51}},   {H::Hour, {74, 50}, {55, 52}},
        {H::Second, {50, 15}, {50, 45}}, {H::Second, {51, 15}, {51, 45}},
    };
    EXPECT_EQ(ClockHandStrokes(100, 100, 3, 0, 0), expected);
}

TEST(MiniClockHands, PointsOffTheAxesTruncateTowardZero) {
    // Minute 10 is 30 degrees above three o'clock: 39 cos 30 = 33.77, 39 sin 30 = 19.5;
    // 5 cos 30 = 4.33, 5 sin 30 = 2.5.
    EXPECT_EQ(HandPoint(100, 100, 10, 39), (ClockPoint{83, 30}));
    EXPECT_EQ(HandPoint(100, 100, 10, 5), (ClockPoint{54, 47}));
    // Odd sizes: the centre is (101 / 2, 81 / 2) = (50, 40); minute 40 is 210 degrees.
    // 35 cos 210 = -30.31, 35 sin 210 = -17.5.
    EXPECT_EQ(HandPoint(101, 81, 40, 35), (ClockPoint{19, 57}));
}

TEST(MiniClockHands, SixAndNineOClockStayOnTheAxes) {
    // cos 270 and sin 180 are not exactly 0 in floating point; the hands must not slip a pixel.
    EXPECT_EQ(HandPoint(100, 100, 30, 39), (ClockPoint{50, 89}));
    EXPECT_EQ(HandPoint(100, 100, 45, 35), (ClockPoint{15, 50}));
    EXPECT_EQ(HandPoint(100, 100, 0, 35), (ClockPoint{50, 15}));
}

TEST(MiniClockHands, HourValueAndAngle) {
    struct Case {
        int hour, minute, value;
    } cases[] = {{12, 48, 64}, {0, 48, 64}, {0, 0, 60}, {3, 0, 15}, {15, 59, 19}, {11, 30, 57}, {23, 11, 55}};
    for (const Case& c : cases) EXPECT_EQ(HourHandValue(c.hour, c.minute), c.value) << c.hour << ":" << c.minute;
    EXPECT_DOUBLE_EQ(HandAngleDegrees(0), 90.0);
    EXPECT_DOUBLE_EQ(HandAngleDegrees(15), 0.0);
    EXPECT_DOUBLE_EQ(HandAngleDegrees(16), 354.0);
    EXPECT_DOUBLE_EQ(HandAngleDegrees(64), 66.0);  // 90 - 384 = -294, +360 once
}

TEST(MiniClockHands, BaseOffsetsTurnAtTwentyAndForty) {
    struct Case {
        int value;
        bool vertical;
    } cases[] = {{9, false}, {10, true}, {20, true}, {21, false}, {39, false}, {40, true}, {50, true}, {51, false}};
    for (const Case& c : cases) EXPECT_EQ(ThickenVertically(c.value), c.vertical) << c.value;

    // Minute 20 fans its base up and down, minute 21 left and right.
    const auto at20 = ClockHandStrokes(100, 100, 1, 20, 0);
    EXPECT_EQ(at20[1].to.x, at20[0].to.x);
    EXPECT_EQ(at20[1].to.y, at20[0].to.y - 2);
    const auto at21 = ClockHandStrokes(100, 100, 1, 21, 0);
    EXPECT_EQ(at21[1].to.x, at21[0].to.x - 2);
    EXPECT_EQ(at21[1].to.y, at21[0].to.y);
}

TEST(MiniClockHands, BlackIsDrawnAsNearBlack) {
    EXPECT_EQ(HandDrawColour(0), RgbColour(1, 0, 0));
    EXPECT_EQ(HandDrawColour(RgbColour(0, 0, 1)), RgbColour(0, 0, 1));
    EXPECT_EQ(HandDrawColour(RgbColour(200, 30, 30)), RgbColour(200, 30, 30));
}

TEST(MiniClockDigits, NineFiveSevenTakesItsStripColumns) {
    const std::array<DigitPiece, 10> expected = {{{0, 2, 160},
                                                  {2, 15, 0},
                                                  {17, 15, 135},
                                                  {32, 8, 150},
                                                  {40, 15, 0},
                                                  {55, 15, 75},
                                                  {70, 8, 150},
                                                  {78, 15, 0},
                                                  {93, 15, 105},
                                                  {108, 2, 150}}};
    EXPECT_EQ(DigitPieces(DigitsOfTime(9, 5, 7)), expected);

    const ClockDigits late = DigitsOfTime(23, 59, 48);
    EXPECT_EQ(late, (ClockDigits{2, 3, 5, 9, 4, 8}));
    // The pieces tile the 110-pixel box without gap or overlap.
    int next = 0;
    for (const DigitPiece& piece : DigitPieces(late)) {
        EXPECT_EQ(piece.offset, next);
        EXPECT_LE(piece.stripColumn + piece.width, kDigitStripWidth);
        next += piece.width;
    }
    EXPECT_EQ(next, kDigitBoxWidth);
}

// A white 120 x 30 face with a magenta corner, a magenta speck inside and the digit box marker.
PixelBuffer SkinFixture(int markerRows) {
    PixelBuffer picture(120, 30, RgbColour(255, 255, 255));
    picture.WritePixel(0, 0, kClockFaceKey);
    picture.WritePixel(0, 1, kClockFaceKey);
    picture.WritePixel(50, 10, kClockFaceKey);
    for (int y = 2; y < 2 + markerRows; ++y) {
        picture.WritePixel(3, y, 0);
        picture.WritePixel(112, y, 0);
    }
    return picture;
}

TEST(MiniClockSkinScan, KeyFromCornerHolesAndDigitBox) {
    const ClockSkinScan scan = ScanClockSkin(SkinFixture(25), 120, 30);
    EXPECT_EQ(scan.key, kClockFaceKey);
    // The speck inside the face is of the key colour too, so it becomes a hole.
    EXPECT_EQ(scan.keyRuns, (std::vector<KeyRun>{{0, 0, 1}, {50, 10, 10}}));
    EXPECT_TRUE(scan.hasDigitBox);
    EXPECT_EQ(scan.digitBox, (ClockPoint{3, 2}));
}

TEST(MiniClockSkinScan, MarkerLengthDecidesTheBox) {
    EXPECT_FALSE(ScanClockSkin(SkinFixture(24), 120, 30).hasDigitBox);
    // A 26-row marker matches at rows 2 and 3; the later match wins.
    const ClockSkinScan longer = ScanClockSkin(SkinFixture(26), 120, 30);
    EXPECT_TRUE(longer.hasDigitBox);
    EXPECT_EQ(longer.digitBox, (ClockPoint{3, 3}));
    // Only the left column black: no box.
    PixelBuffer half = SkinFixture(25);
    half.WritePixel(112, 14, RgbColour(255, 255, 255));
    EXPECT_FALSE(ScanClockSkin(half, 120, 30).hasDigitBox);
}

TEST(MiniClockSkinScan, CornerColourIsTheKeyWhateverItIs) {
    PixelBuffer picture(4, 3, RgbColour(10, 20, 30));
    picture.WritePixel(1, 1, RgbColour(200, 0, 0));
    const ClockSkinScan scan = ScanClockSkin(picture, 4, 3);
    EXPECT_EQ(scan.key, RgbColour(10, 20, 30));
    EXPECT_EQ(scan.keyRuns, (std::vector<KeyRun>{{0, 0, 2}, {1, 0, 0}, {1, 2, 2}, {2, 0, 2}, {3, 0, 2}}));
}

TEST(MiniClockMenu, TransparencyLevelsAndAlpha) {
    struct Case {
        int level, alpha;
    } cases[] = {{0, 255}, {1, 229}, {5, 127}, {9, 25}, {10, 255}, {-1, 255}};
    for (const Case& c : cases) EXPECT_EQ(WidgetAlpha(c.level), c.alpha) << c.level;
    EXPECT_EQ(TransparencyLevelOfCommand(35000), 0);
    EXPECT_EQ(TransparencyLevelOfCommand(35009), 9);
    EXPECT_EQ(TransparencyLevelOfCommand(34999), -1);
    EXPECT_EQ(TransparencyLevelOfCommand(35011), -1);
}

TEST(MiniClockMenu, SkinCommandsMapToPositions) {
    EXPECT_EQ(SkinCommandId(0), 36000);
    EXPECT_EQ(SkinCommandId(4), 36004);
    EXPECT_EQ(SkinPositionOfCommand(36000), 0);
    EXPECT_EQ(SkinPositionOfCommand(36100), 100);
    EXPECT_EQ(SkinPositionOfCommand(35999), -1);
    EXPECT_EQ(SkinPositionOfCommand(36101), -1);
}

class MiniClockSkinMenu : public ::testing::Test {
protected:
    void SetUp() override {
        Skins().Clear();
        Add(0, 1, 0, "A");
        Add(1, 3, 0, "B");
        Add(2, 2, 1, "C");
        Add(3, 5, 1, "D");
    }
    void TearDown() override { Skins().Clear(); }
    static void Add(int position, int id, int kind, const char* name) {
        auto skin = std::make_unique<SkinRecord>();
        skin->id = id;
        skin->kind = kind;
        skin->name = name;
        Skins().Insert(position, std::move(skin));
    }
};

TEST_F(MiniClockSkinMenu, ListsByPositionChecksCurrentAndSeparatesDigital) {
    const std::vector<SkinMenuEntry> entries = SkinMenuEntries(2);
    ASSERT_EQ(entries.size(), 4u);
    const int ids[] = {36000, 36001, 36002, 36003};
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].id, ids[i]);
        EXPECT_EQ(entries[i].name, names[i]);
        EXPECT_EQ(entries[i].checked, i == 2) << i;
        EXPECT_EQ(entries[i].separatorBefore, i == 2) << i;
    }
    for (const SkinMenuEntry& entry : SkinMenuEntries(99)) EXPECT_FALSE(entry.checked);
}

TEST(MiniClockPlacement, PositionStringRoundTripAndIncompleteText) {
    WindowPositionFields fields;
    fields.flags = 2;
    fields.showCommand = 5;
    fields.minX = fields.minY = fields.maxX = fields.maxY = -1;
    fields.left = 1010;
    fields.top = 20;
    EXPECT_EQ(FormatWindowPositionString(fields), "2,5,-1,-1,-1,-1,1010,20");

    WindowPositionFields read;
    ASSERT_TRUE(ParseWindowPositionString("0,1,-32000,-32000,-1,-1,120,340", &read));
    EXPECT_EQ(read.showCommand, 1u);
    EXPECT_EQ(read.minX, -32000);
    EXPECT_EQ(read.left, 120);
    EXPECT_EQ(read.top, 340);
    EXPECT_FALSE(ParseWindowPositionString("", &read));
    EXPECT_FALSE(ParseWindowPositionString("0,1,-1,-1,-1,-1,120", &read));
    EXPECT_EQ(read.left, 120);  // untouched by a failed read
}

TEST(MiniClockPlacement, StoredPositionIsPulledOntoTheDesktop) {
    struct Case {
        int left, top, wantLeft, wantTop;
    } cases[] = {
        {1300, 1100, 1075, 819},  // beyond the bottom-right: 5 pixels inside both edges
        {1276, 100, 1075, 100},   // just beyond right - 5
        {1275, 1019, 1275, 1019}, // exactly at the limit stays
        {-10, -3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampClockPosition(c.left, c.top, 200, 200, 0, 0, 1280, 1024), (ClockPoint{c.wantLeft, c.wantTop}))
            << c.left << "," << c.top;
    }
    // A monitor left of the primary one: its negative places are its own, kept.
    EXPECT_EQ(ClampClockPosition(-1500, 40, 200, 200, -1920, 0, 0, 1080), (ClockPoint{-1500, 40}));
    EXPECT_EQ(ClampClockPosition(-2000, -8, 200, 200, -1920, 0, 0, 1080), (ClockPoint{-1920, 0}));
}

}  // namespace
}  // namespace rilo
