#include "ui/Drawing.h"

#include <utility>

namespace rilo {

double Luminance(std::uint32_t colour) {
    return 0.299 * RedOf(colour) + 0.587 * GreenOf(colour) + 0.114 * BlueOf(colour);
}

PixelBuffer::PixelBuffer(int width, int height, std::uint32_t fill)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

bool PixelBuffer::ReadPixel(int x, int y, std::uint32_t* colour) const {
    if (!Contains(x, y)) return false;
    *colour = At(x, y);
    return true;
}

void PixelBuffer::WritePixel(int x, int y, std::uint32_t colour) {
    if (Contains(x, y)) pixels_[Index(x, y)] = colour;
}

namespace {

// Weight 0 keeps the darker of the two channel values and 255 the lighter one; which of line and
// background that is depends on the channel, and the luminance rule of the caller picks the weight.
int BlendChannel(int line, int back, int weight) {
    return line < back ? line + (back - line) * weight / 255 : back + (line - back) * weight / 255;
}

class SmoothLinePlotter {
public:
    SmoothLinePlotter(PixelSurface& target, std::uint32_t line, std::int32_t background)
        : target_(target), line_(line), lineLuminance_(Luminance(line)), background_(background) {}

    void Solid(int x, int y) { target_.WritePixel(x, y, line_); }

    // The first pixel is the one the line has reached, the second its neighbour across the minor
    // axis; as the accumulated fraction `w` grows the line moves from the first toward the second.
    void Pair(int firstX, int firstY, int secondX, int secondY, int w) {
        Weighted(firstX, firstY, w, true);
        Weighted(secondX, secondY, w, false);
    }

private:
    void Weighted(int x, int y, int w, bool first) {
        std::uint32_t back;
        if (background_ >= 0) {
            back = static_cast<std::uint32_t>(background_);
        } else if (!target_.ReadPixel(x, y, &back)) {
            return;  // nothing there to blend with
        }
        const bool lineIsLighter = lineLuminance_ >= Luminance(back);
        const int weight = first == lineIsLighter ? w ^ 255 : w;
        target_.WritePixel(x, y,
                           RgbColour(BlendChannel(RedOf(line_), RedOf(back), weight),
                                     BlendChannel(GreenOf(line_), GreenOf(back), weight),
                                     BlendChannel(BlueOf(line_), BlueOf(back), weight)));
    }

    PixelSurface& target_;
    std::uint32_t line_;
    double lineLuminance_;
    std::int32_t background_;
};

}  // namespace

void DrawSmoothLine(PixelSurface& target, int x0, int y0, int x1, int y1, std::uint32_t lineColour,
                    std::int32_t background) {
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    SmoothLinePlotter plot(target, lineColour, background);
    plot.Solid(x0, y0);
    const int s = x1 >= x0 ? 1 : -1;
    const int dx = (x1 - x0) * s;
    const int dy = y1 - y0;
    int x = x0;
    int y = y0;

    // Horizontal, vertical and diagonal lines run exactly through whole pixels.
    if (dy == 0) {
        for (int i = 0; i < dx; ++i) plot.Solid(x += s, y);
        return;
    }
    if (dx == 0) {
        for (int i = 0; i < dy; ++i) plot.Solid(x, ++y);
        return;
    }
    if (dx == dy) {
        for (int i = 0; i < dy; ++i) plot.Solid(x += s, ++y);
        return;
    }

    // The accumulator holds the fraction of a pixel the line has drifted across the minor axis;
    // its wrap-around is the step to the next pixel and its high byte the weight of the pair.
    std::uint16_t accumulator = 0;
    if (dy > dx) {
        const auto step = static_cast<std::uint16_t>((static_cast<std::uint32_t>(dx) << 16) /
                                                     static_cast<std::uint32_t>(dy));
        for (int i = 0; i < dy - 1; ++i) {
            const auto next = static_cast<std::uint16_t>(accumulator + step);
            if (next <= accumulator) x += s;
            ++y;
            plot.Pair(x, y, x + s, y, next >> 8);
            accumulator = next;
        }
    } else {
        const auto step = static_cast<std::uint16_t>((static_cast<std::uint32_t>(dy) << 16) /
                                                     static_cast<std::uint32_t>(dx));
        for (int i = 0; i < dx - 1; ++i) {
            const auto next = static_cast<std::uint16_t>(accumulator + step);
            if (next <= accumulator) ++y;
            x += s;
            plot.Pair(x, y, x, y + 1, next >> 8);
            accumulator = next;
        }
    }
    plot.Solid(x1, y1);
}

int StretchSourceOffset(int i, int targetSize, int sourceSize) {
    return static_cast<int>(static_cast<std::int64_t>(i) * sourceSize / targetSize);
}

bool TransparentStretch(PixelBuffer& target, int x, int y, int w, int h, const PixelBuffer& source, int sx,
                        int sy, int sw, int sh, std::uint32_t keyColour) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    for (int j = 0; j < h; ++j) {
        const int fromY = sy + StretchSourceOffset(j, h, sh);
        for (int i = 0; i < w; ++i) {
            const int fromX = sx + StretchSourceOffset(i, w, sw);
            if (!source.Contains(fromX, fromY)) continue;
            const std::uint32_t colour = source.At(fromX, fromY);
            if (colour != keyColour) target.WritePixel(x + i, y + j, colour);
        }
    }
    return true;
}

std::vector<TilePosition> TilePositions(int tileWidth, int tileHeight, int left, int top, int right,
                                        int bottom) {
    std::vector<TilePosition> tiles;
    if (tileWidth <= 0 || tileHeight <= 0) return tiles;  // an empty tile would never advance
    // 64-bit steps, so a rectangle reaching the end of int cannot wrap around.
    for (std::int64_t ty = top; ty < bottom; ty += tileHeight) {
        for (std::int64_t tx = left; tx < right; tx += tileWidth) {
            tiles.push_back({static_cast<int>(tx), static_cast<int>(ty)});
        }
    }
    return tiles;
}

}  // namespace rilo
