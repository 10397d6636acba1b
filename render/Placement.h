// Where a laid-out text goes inside a control, and the colours of the three-colour background.
#pragma once

#include <cstdint>

#include "render/Layout.h"

namespace rilo {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

// The top-left corner of a width × height block inside `box` less the margins on each side. A block
// larger than the room starts at the margin, so its beginning stays visible.
void PlaceBlock(const LayoutRect& box, int width, int height, HorizontalAlign horizontal, VerticalAlign vertical,
                int marginX, int marginY, int* x, int* y);

// Background effects: 0 fills with the first colour; any other effect is a vertical gradient from
// the first colour at the top through the second in the middle to the third at the bottom, in
// bands `band` pixels high (at least 1).
constexpr int kBackgroundSolid = 0;
constexpr int kBackgroundGradient = 1;

// The colour `step` of `steps` steps along a straight line from `from` to `to`, per channel.
std::uint32_t BlendColour(std::uint32_t from, std::uint32_t to, int step, int steps);

// The colour of the row `y` (0 … height − 1) of such a gradient.
std::uint32_t GradientRowColour(std::uint32_t top, std::uint32_t middle, std::uint32_t bottom, int y, int height,
                                int band);

}  // namespace rilo
