#include "render/Placement.h"

#include <algorithm>

namespace rilo {
namespace {

int Offset(int room, int size, int mode) {  // mode 0 start, 1 centre, 2 end
    const int free = room - size;
    if (free <= 0) return 0;
    return mode == 1 ? free / 2 : mode == 2 ? free : 0;
}

}  // namespace

std::uint32_t BlendColour(std::uint32_t from, std::uint32_t to, int step, int steps) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        const int value = steps > 0 ? a + (b - a) * step / steps : a;
        result |= static_cast<std::uint32_t>(value) << shift;
    }
    return result;
}

void PlaceBlock(const LayoutRect& box, int width, int height, HorizontalAlign horizontal, VerticalAlign vertical,
                int marginX, int marginY, int* x, int* y) {
    const int roomX = box.Width() - 2 * marginX;
    const int roomY = box.Height() - 2 * marginY;
    *x = box.left + marginX +
         Offset(roomX, width, horizontal == HorizontalAlign::Center ? 1 : horizontal == HorizontalAlign::Right ? 2 : 0);
    *y = box.top + marginY +
         Offset(roomY, height, vertical == VerticalAlign::Center ? 1 : vertical == VerticalAlign::Bottom ? 2 : 0);
}

std::uint32_t GradientRowColour(std::uint32_t top, std::uint32_t middle, std::uint32_t bottom, int y, int height,
                                int band) {
    if (height <= 1) return top;
    band = std::max(band, 1);
    y = std::clamp(y, 0, height - 1);
    y -= y % band;  // every row of a band takes the colour of its first row
    const int half = (height - 1) / 2;
    if (y <= half) return BlendColour(top, middle, y, half);
    return BlendColour(middle, bottom, y - half, height - 1 - half);
}

}  // namespace rilo
