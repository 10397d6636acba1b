#include "widgets/MiniClock.h"

#include <cmath>

#include "store/Skins.h"

namespace rilo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// cos and sin of right angles come out a hair off zero (cos 270 degrees is about -1.8e-16),
// which would truncate 50 - 1e-14 to 49 and put the six and nine o'clock hands a pixel off.
int TruncateCoordinate(double value) {
    const double nearest = std::round(value);
    if (std::fabs(value - nearest) < 1e-9) return static_cast<int>(nearest);
    return static_cast<int>(value);  // toward zero
}

ClockPoint Moved(ClockPoint point, bool vertically, int by) {
    return vertically ? ClockPoint{point.x, point.y + by} : ClockPoint{point.x + by, point.y};
}

// A long line to the base, then four shorter ones fanned across the base to thicken it.
void AddThickHand(std::vector<HandStroke>& strokes, ClockHand hand, int width, int height, int value,
                  int tipRadius, int shoulderRadius) {
    const ClockPoint base = HandPoint(width, height, value, 5);
    strokes.push_back({hand, HandPoint(width, height, value, tipRadius), base});
    const ClockPoint shoulder = HandPoint(width, height, value, shoulderRadius);
    const bool vertically = ThickenVertically(value);
    for (int by : {-2, -1, 1, 2}) strokes.push_back({hand, shoulder, Moved(base, vertically, by)});
}

}  // namespace

int HourHandValue(int hour, int minute) {
    int twelve = hour % 12;
    if (twelve == 0) twelve = 12;
    return twelve * 5 + minute / 12;
}

double HandAngleDegrees(int value) {
    double angle = 90.0 - 6.0 * value;
    if (angle < 0) angle += 360.0;
    return angle;
}

ClockPoint HandPoint(int width, int height, int value, int radius) {
    const double theta = HandAngleDegrees(value) * kPi / 180.0;
    return {TruncateCoordinate(width / 2 + radius * std::cos(theta)),
            TruncateCoordinate(height / 2 - radius * std::sin(theta))};
}

bool ThickenVertically(int value) { return (value >= 10 && value <= 20) || (value >= 40 && value <= 50); }

std::vector<HandStroke> ClockHandStrokes(int width, int height, int hour, int minute, int second) {
    std::vector<HandStroke> strokes;
    AddThickHand(strokes, ClockHand::Minute, width, height, minute, 39, 35);
    AddThickHand(strokes, ClockHand::Hour, width, height, HourHandValue(hour, minute), 28, 24);
    const ClockPoint tip = HandPoint(width, height, second, 35);
    const ClockPoint base = HandPoint(width, height, second, 5);
    strokes.push_back({ClockHand::Second, tip, base});
    strokes.push_back({ClockHand::Second, {tip.x + 1, tip.y}, {base.x + 1, base.y}});
    return strokes;
}

ClockDigits DigitsOfTime(int hour, int minute, int second) {
    return {hour / 10, hour % 10, minute / 10, minute % 10, second / 10, second % 10};
}

std::array<DigitPiece, 10> DigitPieces(const ClockDigits& d) {
    auto digit = [](int offset, int value) { return DigitPiece{offset, kDigitWidth, kDigitWidth * value}; };
    const DigitPiece colon1{32, kColonWidth, kStripColonColumn};
    const DigitPiece colon2{70, kColonWidth, kStripColonColumn};
    return {DigitPiece{0, 2, kStripEdgeColumn}, digit(2, d[0]), digit(17, d[1]), colon1, digit(40, d[2]),
            digit(55, d[3]), colon2, digit(78, d[4]), digit(93, d[5]), DigitPiece{108, 2, kStripColonColumn}};
}

ClockSkinScan ScanClockSkin(const PixelSurface& picture, int width, int height) {
    ClockSkinScan scan;
    picture.ReadPixel(0, 0, &scan.key);
    auto is = [&picture](int x, int y, std::uint32_t colour) {
        std::uint32_t read = 0;
        return picture.ReadPixel(x, y, &read) && read == colour;
    };
    for (int x = 0; x <= width; ++x) {
        int runTop = -1;
        for (int y = 0; y <= height; ++y) {
            const bool key = is(x, y, scan.key);
            if (key && runTop < 0) runTop = y;
            if (!key && runTop >= 0) {
                scan.keyRuns.push_back({x, runTop, y - 1});
                runTop = -1;
            }
            if (is(x, y, 0)) {
                int rows = 0;
                while (rows < kDigitBoxHeight && is(x, y + rows, 0) && is(x + kDigitBoxWidth - 1, y + rows, 0)) ++rows;
                if (rows == kDigitBoxHeight) {
                    scan.hasDigitBox = true;
                    scan.digitBox = {x, y};
                }
            }
        }
        if (runTop >= 0) scan.keyRuns.push_back({x, runTop, height});
    }
    return scan;
}

int TransparencyLevelOfCommand(int id) {
    return id >= kClockTransparencyFirstId && id <= kClockTransparencyLastId ? id - kClockTransparencyFirstId : -1;
}

int SkinCommandId(int position) { return kClockSkinFirstId + position; }

int SkinPositionOfCommand(int id) {
    return id >= kClockSkinFirstId && id <= kClockSkinLastId ? id - kClockSkinFirstId : -1;
}

std::vector<SkinMenuEntry> SkinMenuEntries(std::int32_t currentSkinId) {
    std::vector<SkinMenuEntry> entries;
    bool digitalSeen = false;
    for (const auto& [position, skin] : Skins()) {
        const bool firstDigital = skin->kind == kDigitalSkin && !digitalSeen;
        if (skin->kind == kDigitalSkin) digitalSeen = true;
        entries.push_back({SkinCommandId(position), skin->name, skin->id == currentSkinId, firstDigital});
    }
    return entries;
}

ClockPoint ClampClockPosition(int left, int top, int width, int height, int desktopLeft, int desktopTop,
                              int desktopRight, int desktopBottom) {
    if (left > desktopRight - 5) left = desktopRight - width - 5;
    if (top > desktopBottom - 5) top = desktopBottom - height - 5;
    if (left < desktopLeft) left = desktopLeft;
    if (top < desktopTop) top = desktopTop;
    return {left, top};
}

}  // namespace rilo
