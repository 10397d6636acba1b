// Pixel algorithms of the skinned windows, kept free of Windows so they can be tested natively.
// The Win32 forms in SkinBitmap_win.h run the same code on device contexts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rilo {

// Colours are Windows colour values, 0x00BBGGRR.
constexpr std::uint32_t RgbColour(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
           static_cast<std::uint32_t>(blue & 0xFF) << 16;
}
constexpr int RedOf(std::uint32_t colour) { return static_cast<int>(colour & 0xFF); }
constexpr int GreenOf(std::uint32_t colour) { return static_cast<int>(colour >> 8 & 0xFF); }
constexpr int BlueOf(std::uint32_t colour) { return static_cast<int>(colour >> 16 & 0xFF); }

// 0.299 red + 0.587 green + 0.114 blue, in floating point.
double Luminance(std::uint32_t colour);

// Single-pixel access to something drawable: a buffer here, a device context on Windows.
class PixelSurface {
public:
    virtual ~PixelSurface() = default;
    // False (and *colour untouched) where there is no pixel to read, e.g. outside the surface.
    virtual bool ReadPixel(int x, int y, std::uint32_t* colour) const = 0;
    // Pixels outside the surface are ignored.
    virtual void WritePixel(int x, int y, std::uint32_t colour) = 0;
};

// A width x height picture, row by row from the top.
class PixelBuffer : public PixelSurface {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, std::uint32_t fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Unchecked; callers keep (x, y) inside.
    std::uint32_t At(int x, int y) const { return pixels_[Index(x, y)]; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    bool ReadPixel(int x, int y, std::uint32_t* colour) const override;
    void WritePixel(int x, int y, std::uint32_t colour) override;

    bool operator==(const PixelBuffer& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }
    bool operator!=(const PixelBuffer& other) const { return !(*this == other); }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// A background below zero means "blend with the pixel already there".
constexpr std::int32_t kBlendWithPixelBeneath = -1;

// Anti-aliased line (Wu's method with a 16-bit error accumulator). Single pixel reads and
// writes: meant for short lines such as clock hands.
void DrawSmoothLine(PixelSurface& target, int x0, int y0, int x1, int y1, std::uint32_t lineColour,
                    std::int32_t background = kBlendWithPixelBeneath);

// Stretches the sw x sh block at (sx, sy) of `source` onto w x h at (x, y) of `target`, each
// target pixel taking one source pixel (no averaging). Source pixels of the key colour, and
// places outside the source, leave the target as it is; all others replace it. False, with
// nothing drawn, when w, h, sw or sh is 0 or less.
bool TransparentStretch(PixelBuffer& target, int x, int y, int w, int h, const PixelBuffer& source, int sx,
                        int sy, int sw, int sh, std::uint32_t keyColour);

// The source coordinate that target offset `i` of a stretch from `sourceSize` to `targetSize`
// takes (0 <= i < targetSize, both sizes positive).
int StretchSourceOffset(int i, int targetSize, int sourceSize);

struct TilePosition {
    int x;
    int y;
    bool operator==(const TilePosition& other) const { return x == other.x && y == other.y; }
};

// Top-left corners of tiles of tileWidth x tileHeight covering (left, top)-(right, bottom), row by
// row; the last tiles of a row or column may reach past right or bottom. None for an empty tile.
std::vector<TilePosition> TilePositions(int tileWidth, int tileHeight, int left, int top, int right,
                                        int bottom);

}  // namespace rilo
