#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Drawing.h"

namespace rilo {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kMagenta = 0xFF00FF;

constexpr std::uint32_t Grey(int level) { return RgbColour(level, level, level); }

struct ExpectedPixel {
    int x, y;
    std::uint32_t colour;
};

// Every pixel not listed must still hold `untouched`.
void ExpectPicture(const PixelBuffer& picture, std::uint32_t untouched, const std::vector<ExpectedPixel>& listed) {
    PixelBuffer expected(picture.width(), picture.height(), untouched);
    for (const ExpectedPixel& p : listed) expected.WritePixel(p.x, p.y, p.colour);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            EXPECT_EQ(picture.At(x, y), expected.At(x, y)) << "at (" << x << ", " << y << ")";
        }
    }
}

TEST(DrawSmoothLine, StraightLinesSetExactlyTheirPixels) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        std::vector<ExpectedPixel> pixels;
    };
    const Case cases[] = {
        {"vertical", 5, 5, 5, 9, {{5, 5, kRed}, {5, 6, kRed}, {5, 7, kRed}, {5, 8, kRed}, {5, 9, kRed}}},
        {"horizontal leftward", 6, 3, 2, 3, {{2, 3, kRed}, {3, 3, kRed}, {4, 3, kRed}, {5, 3, kRed}, {6, 3, kRed}}},
        {"diagonal", 2, 2, 5, 5, {{2, 2, kRed}, {3, 3, kRed}, {4, 4, kRed}, {5, 5, kRed}}},
        {"anti-diagonal", 5, 2, 2, 5, {{5, 2, kRed}, {4, 3, kRed}, {3, 4, kRed}, {2, 5, kRed}}},
        {"single point", 7, 7, 7, 7, {{7, 7, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer picture(12, 12, kWhite);
        DrawSmoothLine(picture, c.x0, c.y0, c.x1, c.y1, kRed);
        ExpectPicture(picture, kWhite, c.pixels);
    }
}

// White on black makes every weight readable as the grey level it leaves: a pixel given weight W
// becomes 0 + (255 - 0) * W / 255 = W.
TEST(DrawSmoothLine, SteepLineWeightsFollowTheAccumulator) {
    // (0,0)-(1,4): step 65536 / 4 = 0x4000, so the high bytes are 64, 128, 192 and the accumulator
    // never wraps before the end point. The line is the lighter one: (0, y) gets w ^ 255, (1, y) w.
    PixelBuffer picture(3, 5, kBlack);
    DrawSmoothLine(picture, 0, 0, 1, 4, kWhite);
    ExpectPicture(picture, kBlack,
                  {{0, 0, kWhite},
                   {0, 1, Grey(191)}, {1, 1, Grey(64)},
                   {0, 2, Grey(127)}, {1, 2, Grey(128)},
                   {0, 3, Grey(63)}, {1, 3, Grey(192)},
                   {1, 4, kWhite}});
}

TEST(DrawSmoothLine, ShallowLeftwardLineWrapsIntoTheNextRow) {
    // (10,0)-(0,3): step 3 * 65536 / 10 = 19660. Accumulator after each of the nine steps:
    // 19660, 39320, 58980, 13104 (wrapped: y 1), 32764, 52424, 6548 (wrapped: y 2), 26208, 45868;
    // high bytes 76, 153, 230, 51, 127, 204, 25, 102, 179. (x, y) gets 255 - w, (x, y + 1) gets w.
    PixelBuffer picture(11, 4, kBlack);
    DrawSmoothLine(picture, 10, 0, 0, 3, kWhite);
    ExpectPicture(picture, kBlack,
                  {{10, 0, kWhite},
                   {9, 0, Grey(179)}, {9, 1, Grey(76)},
                   {8, 0, Grey(102)}, {8, 1, Grey(153)},
                   {7, 0, Grey(25)}, {7, 1, Grey(230)},
                   {6, 1, Grey(204)}, {6, 2, Grey(51)},
                   {5, 1, Grey(128)}, {5, 2, Grey(127)},
                   {4, 1, Grey(51)}, {4, 2, Grey(204)},
                   {3, 2, Grey(230)}, {3, 3, Grey(25)},
                   {2, 2, Grey(153)}, {2, 3, Grey(102)},
                   {1, 2, Grey(76)}, {1, 3, Grey(179)},
                   {0, 3, kWhite}});
}

TEST(DrawSmoothLine, DarkLineOnLightBackgroundSwapsTheWeights) {
    // Black is darker than the given white background: (0, y) gets w, (1, y) gets w ^ 255, and
    // 0 + (255 - 0) * W / 255 = W again. The buffer's own green is ignored: the background is given.
    PixelBuffer picture(3, 5, kGreen);
    DrawSmoothLine(picture, 0, 0, 1, 4, kBlack, static_cast<std::int32_t>(kWhite));
    ExpectPicture(picture, kGreen,
                  {{0, 0, kBlack},
                   {0, 1, Grey(64)}, {1, 1, Grey(191)},
                   {0, 2, Grey(128)}, {1, 2, Grey(127)},
                   {0, 3, Grey(192)}, {1, 3, Grey(63)},
                   {1, 4, kBlack}});
}

TEST(DrawSmoothLine, ChannelsBlendTowardTheirOwnLighterValue) {
    // Line (200, 100, 0), lum 118.5, over background (20, 40, 60), lum 36.3: the line is lighter,
    // so in row 1 (w = 64) (0, 1) gets 191 and (1, 1) gets 64. Red and green lie above the
    // background, blue below it:
    //   W 191: 20 + 180 * 191 / 255 = 154, 40 + 60 * 191 / 255 = 84, 0 + 60 * 191 / 255 = 44
    //   W  64: 20 + 180 *  64 / 255 =  65, 40 + 60 *  64 / 255 = 55, 0 + 60 *  64 / 255 = 15
    const std::uint32_t line = RgbColour(200, 100, 0);
    PixelBuffer picture(3, 5, kBlack);
    DrawSmoothLine(picture, 0, 0, 1, 4, line, static_cast<std::int32_t>(RgbColour(20, 40, 60)));
    EXPECT_EQ(picture.At(0, 1), RgbColour(154, 84, 44));
    EXPECT_EQ(picture.At(1, 1), RgbColour(65, 55, 15));
    EXPECT_EQ(picture.At(0, 0), line);
    EXPECT_EQ(picture.At(1, 4), line);
}

TEST(DrawSmoothLine, WithoutBackgroundEachPixelBlendsWithWhatIsBeneathIt) {
    // Grey 128 over a black column 0 and a white column 1: lighter than the black pixels, darker
    // than the white ones, so both pixels of a row take w ^ 255.
    //   (0, y): 0 + 128 * W / 255     -> W 191: 95, 127: 63, 63: 31
    //   (1, y): 128 + 127 * W / 255   -> W 191: 223, 127: 191, 63: 159
    PixelBuffer picture(2, 5, kBlack);
    for (int y = 0; y < 5; ++y) picture.WritePixel(1, y, kWhite);
    DrawSmoothLine(picture, 0, 0, 1, 4, Grey(128));
    const std::uint32_t expected[5][2] = {
        {Grey(128), kWhite}, {Grey(95), Grey(223)}, {Grey(63), Grey(191)}, {Grey(31), Grey(159)}, {kBlack, Grey(128)}};
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(picture.At(0, y), expected[y][0]) << y;
        EXPECT_EQ(picture.At(1, y), expected[y][1]) << y;
    }
}

TEST(DrawSmoothLine, GivenBottomUpDrawsTheSamePixels) {
    struct Case {
        int x0, y0, x1, y1;
    };
    const Case cases[] = {{5, 5, 5, 9}, {1, 4, 9, 4}, {2, 2, 8, 8}, {1, 1, 3, 10}, {10, 2, 1, 6}, {0, 11, 11, 0}};
    for (const Case& c : cases) {
        // A striped background, so blending with the pixel beneath is part of what must agree.
        PixelBuffer topDown(12, 12, kBlue), bottomUp(12, 12, kBlue);
        for (int x = 0; x < 12; x += 2) {
            for (int y = 0; y < 12; ++y) {
                topDown.WritePixel(x, y, kWhite);
                bottomUp.WritePixel(x, y, kWhite);
            }
        }
        DrawSmoothLine(topDown, c.x0, c.y0, c.x1, c.y1, kRed);
        DrawSmoothLine(bottomUp, c.x1, c.y1, c.x0, c.y0, kRed);
        EXPECT_TRUE(topDown == bottomUp) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
        EXPECT_NE(topDown, PixelBuffer(12, 12, kBlue));
    }
}

TEST(DrawSmoothLine, PixelsOutsideTheSurfaceAreSkipped) {
    // The steep line of above moved one column left: column 0 holds what column 1 held.
    PixelBuffer picture(2, 5, kBlack);
    DrawSmoothLine(picture, -1, 0, 0, 4, kWhite);
    ExpectPicture(picture, kBlack, {{0, 1, Grey(64)}, {0, 2, Grey(128)}, {0, 3, Grey(192)}, {0, 4, kWhite}});
    DrawSmoothLine(picture, -50, -40, 60, 70, kWhite);  // far beyond every edge
    DrawSmoothLine(picture, -50, 2, 60, 3, kWhite);
}

PixelBuffer Picture(int width, const std::vector<std::uint32_t>& pixels) {
    PixelBuffer picture(width, static_cast<int>(pixels.size()) / width);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        picture.WritePixel(static_cast<int>(i) % width, static_cast<int>(i) / width, pixels[i]);
    }
    return picture;
}

TEST(DrawTransparentStretch, WithoutKeyPixelsItIsAPlainStretch) {
    const PixelBuffer source = Picture(2, {kRed, kGreen, kBlue, kWhite});
    PixelBuffer target(6, 6, kBlack);
    EXPECT_TRUE(TransparentStretch(target, 1, 1, 4, 4, source, 0, 0, 2, 2, kMagenta));
    ExpectPicture(target, kBlack,
                  {{1, 1, kRed}, {2, 1, kRed}, {3, 1, kGreen}, {4, 1, kGreen},
                   {1, 2, kRed}, {2, 2, kRed}, {3, 2, kGreen}, {4, 2, kGreen},
                   {1, 3, kBlue}, {2, 3, kBlue}, {3, 3, kWhite}, {4, 3, kWhite},
                   {1, 4, kBlue}, {2, 4, kBlue}, {3, 4, kWhite}, {4, 4, kWhite}});
}

TEST(DrawTransparentStretch, KeyPixelsLeaveTheTargetAndOthersReplaceIt) {
    const PixelBuffer source = Picture(3, {kMagenta, kRed, kMagenta, kGreen, kMagenta, kBlue});
    PixelBuffer target(4, 3, kWhite);
    EXPECT_TRUE(TransparentStretch(target, 1, 1, 3, 2, source, 0, 0, 3, 2, kMagenta));
    ExpectPicture(target, kWhite, {{2, 1, kRed}, {1, 2, kGreen}, {3, 2, kBlue}});

    const PixelBuffer allKey(3, 3, kMagenta);
    PixelBuffer untouched = Picture(2, {kRed, kGreen, kBlue, kBlack});
    EXPECT_TRUE(TransparentStretch(untouched, 0, 0, 2, 2, allKey, 0, 0, 3, 3, kMagenta));
    EXPECT_EQ(untouched, Picture(2, {kRed, kGreen, kBlue, kBlack}));
}

TEST(DrawTransparentStretch, ShrinkingPicksOneSourcePixelPerTargetPixel) {
    // Target offset i takes source offset i * 4 / 2 = 2i: nothing is averaged.
    const PixelBuffer source = Picture(4, {kRed, kWhite, kGreen, kWhite, kWhite, kWhite, kWhite, kWhite});
    PixelBuffer target(2, 1, kBlack);
    EXPECT_TRUE(TransparentStretch(target, 0, 0, 2, 1, source, 0, 0, 4, 2, kMagenta));
    EXPECT_EQ(target, Picture(2, {kRed, kGreen}));
}

TEST(DrawTransparentStretch, EmptyRectanglesDrawNothing) {
    struct Case {
        int w, h, sw, sh;
    };
    const Case cases[] = {{0, 2, 2, 2}, {2, -1, 2, 2}, {2, 2, 0, 2}, {2, 2, 2, -3}};
    const PixelBuffer source(2, 2, kRed);
    for (const Case& c : cases) {
        PixelBuffer target(3, 3, kWhite);
        EXPECT_FALSE(TransparentStretch(target, 0, 0, c.w, c.h, source, 0, 0, c.sw, c.sh, kMagenta))
            << c.w << " " << c.h << " " << c.sw << " " << c.sh;
        EXPECT_EQ(target, PixelBuffer(3, 3, kWhite));
    }
}

TEST(DrawTransparentStretch, NothingIsReadOrWrittenOutsideEitherPicture) {
    // The source block reaches one column past the source's right edge and the target block
    // starts left of the target: the missing source column leaves the target as it was.
    const PixelBuffer source = Picture(2, {kRed, kGreen});
    PixelBuffer target(3, 1, kWhite);
    EXPECT_TRUE(TransparentStretch(target, -1, 0, 4, 1, source, 0, 0, 4, 1, kMagenta));
    EXPECT_EQ(target, Picture(3, {kGreen, kWhite, kWhite}));
}

TEST(DrawTileBitmap, TilesCoverTheRectangleRowByRow) {
    struct Case {
        const char* name;
        int tileWidth, tileHeight, left, top, right, bottom;
        std::vector<TilePosition> tiles;
    };
    const Case cases[] = {
        {"last tile reaches past the right edge", 10, 10, 0, 0, 25, 10, {{0, 0}, {10, 0}, {20, 0}}},
        {"rows from the top", 10, 10, 0, 0, 15, 15, {{0, 0}, {10, 0}, {0, 10}, {10, 10}}},
        {"offset rectangle", 4, 3, 5, 7, 13, 10, {{5, 7}, {9, 7}}},
        {"smaller than one tile", 10, 10, 5, 5, 6, 6, {{5, 5}}},
        {"empty rectangle", 10, 10, 5, 5, 5, 20, {}},
        {"empty bitmap never advances", 0, 10, 0, 0, 25, 10, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TilePositions(c.tileWidth, c.tileHeight, c.left, c.top, c.right, c.bottom), c.tiles) << c.name;
    }
}

}  // namespace
}  // namespace rilo
