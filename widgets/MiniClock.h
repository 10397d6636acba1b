// The mini clock's geometry and menus, kept free of Windows: where the hands go, which pieces of
// the digit strip make up the digital display, how a skin picture is read, and the menu ids.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "widgets/DesktopWidget.h"
#include "ui/Drawing.h"

namespace rilo {

constexpr int kAnalogueSkin = 0;
constexpr int kDigitalSkin = 1;

// Faces are cut out around this colour; the window's region takes the key from pixel (0, 0).
constexpr std::uint32_t kClockFaceKey = RgbColour(255, 0, 255);
// Pure black is see-through once the clock is layered, so a black hand is drawn as this.
constexpr std::uint32_t kNearBlack = RgbColour(1, 0, 0);
inline std::uint32_t HandDrawColour(std::uint32_t colour) { return colour == 0 ? kNearBlack : colour; }

// ---- analogue hands ------------------------------------------------------------------------

// Hand value v: minutes or seconds 0 ... 59; hours as the 12-hour form times five plus
// minute div 12 (12 stays 12, so 5 ... 64).
int HourHandValue(int hour, int minute);
// 90 - 6v degrees counter-clockwise from three o'clock, brought into 0 ... 360 once.
double HandAngleDegrees(int value);

struct ClockPoint {
    int x;
    int y;
    bool operator==(const ClockPoint& other) const { return x == other.x && y == other.y; }
};
// The point at `radius` along the hand of `value` on a width x height face, from the centre
// (width / 2, height / 2), each coordinate truncated toward zero.
ClockPoint HandPoint(int width, int height, int value, int radius);

enum class ClockHand { Minute, Hour, Second };

struct HandStroke {
    ClockHand hand;
    ClockPoint from;
    ClockPoint to;
    bool operator==(const HandStroke& other) const {
        return hand == other.hand && from == other.from && to == other.to;
    }
};
// True when a hand of this value is thickened by vertical base offsets (it lies near the
// horizontal: 10 ... 20 or 40 ... 50); horizontal offsets otherwise.
bool ThickenVertically(int value);
// Every line of the three hands in drawing order: minute (5 lines), hour (5), second (2).
std::vector<HandStroke> ClockHandStrokes(int width, int height, int hour, int minute, int second);

// ---- digital display -----------------------------------------------------------------------

constexpr int kDigitBoxWidth = 110;
constexpr int kDigitBoxHeight = 25;
constexpr int kDigitWidth = 15;
constexpr int kColonWidth = 8;
constexpr int kStripColonColumn = 150;
constexpr int kStripEdgeColumn = 160;
constexpr int kDigitStripWidth = 162;  // the narrowest strip that holds every piece

// Hour tens and units, minute tens and units, second tens and units.
using ClockDigits = std::array<int, 6>;
ClockDigits DigitsOfTime(int hour, int minute, int second);

// One 25-pixel-high piece copied from the strip to the box.
struct DigitPiece {
    int offset;       // from the box's left edge
    int width;
    int stripColumn;  // left edge in the strip
    bool operator==(const DigitPiece& other) const {
        return offset == other.offset && width == other.width && stripColumn == other.stripColumn;
    }
};
// The ten pieces that fill the 110-pixel box, left to right.
std::array<DigitPiece, 10> DigitPieces(const ClockDigits& digits);

// ---- reading a skin picture ----------------------------------------------------------------

// A run of key-coloured pixels in one column, rows top ... bottom inclusive.
struct KeyRun {
    int x;
    int top;
    int bottom;
    bool operator==(const KeyRun& other) const { return x == other.x && top == other.top && bottom == other.bottom; }
};

struct ClockSkinScan {
    std::uint32_t key = 0;           // colour of pixel (0, 0)
    std::vector<KeyRun> keyRuns;     // what the window's region leaves out
    bool hasDigitBox = false;
    ClockPoint digitBox{0, 0};       // top-left of the last box found
};
// Visits columns 0 ... width and, within each, rows 0 ... height (both ends included, as the
// window's region is built; pixels the picture lacks match nothing). The digit box is marked by
// black at its left column and at the column 109 to the right, 25 rows down from its origin.
ClockSkinScan ScanClockSkin(const PixelSurface& picture, int width, int height);

// ---- menus, transparency and placement -----------------------------------------------------

constexpr int kClockTransparencyFirstId = 35000;
constexpr int kClockTransparencyLastId = 35010;
constexpr int kClockSkinFirstId = 36000;
constexpr int kClockSkinLastId = 36100;

// The transparency step of a command id, or -1 for other ids.
int TransparencyLevelOfCommand(int id);
int SkinCommandId(int position);
// The skin position of a command id, or -1 for other ids.
int SkinPositionOfCommand(int id);

struct SkinMenuEntry {
    int id;
    std::string name;  // GBK
    bool checked;
    bool separatorBefore;  // the first digital skin starts a group of its own
};
// The "更换皮肤" entries: every skin of the list in position order.
std::vector<SkinMenuEntry> SkinMenuEntries(std::int32_t currentSkinId);

// Pulls a stored top-left back onto a monitor of the given edges: an edge beyond 5 pixels short of
// the monitor's right (bottom) edge is put 5 pixels inside it, one before its left (top) edge onto
// that edge.
ClockPoint ClampClockPosition(int left, int top, int width, int height, int desktopLeft, int desktopTop,
                              int desktopRight, int desktopBottom);

}  // namespace rilo
