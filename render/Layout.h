// Lays out parsed mark-up into positioned pieces over a text measurer, so that the drawing code
// only paints rectangles and hit-testing links is a pure function.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/Markup.h"

namespace rilo {

// Body is the owner's font; the headings are fixed: h3 bold 12 pt Arial, h4 bold 10 pt Verdana.
enum class FontRole { Body, Heading3, Heading4 };

constexpr std::uint32_t kHeading3Colour = 0x0099FF;  // #FF9900
constexpr std::uint32_t kDefaultRuleColour = 0x808080;

// Spacing inside table cells and around rules, in pixels.
constexpr int kCellPaddingX = 3;
constexpr int kCellPaddingY = 1;
constexpr int kRuleMargin = 3;
constexpr int kRuleThickness = 1;

struct TextExtent {
    int width = 0;
    int height = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of a GBK run on one line; for the empty text the width is 0 and the height the font's
    // line height.
    virtual TextExtent Measure(FontRole font, const std::string& gbk) const = 0;
};

struct LayoutRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct LayoutItem {
    enum class Kind { Fill, Rule, Text, Icon };
    Kind kind = Kind::Text;
    LayoutRect box;
    std::uint32_t colour = 0;  // fill, rule and text colour (0x00BBGGRR)
    FontRole font = FontRole::Body;
    std::string text;  // GBK, one line
    int iconId = 0;
    int link = -1;  // index into Layout::links
};

struct LayoutLink {
    std::string target;  // the link's number text, as written in msg='...'
    std::vector<LayoutRect> boxes;
};

struct LayoutOptions {
    int wrapWidth = 0;  // 0: lines never wrap
    std::uint32_t textColour = 0;  // colour outside any font tag
};

// Items in painting order: a cell's background comes before its content.
struct Layout {
    int width = 0;
    int height = 0;
    std::vector<LayoutItem> items;
    std::vector<LayoutLink> links;
};

Layout LayOutMarkup(const MarkupNode& root, const TextMeasurer& measurer, const LayoutOptions& options = {});
Layout LayOutMarkup(const std::string& gbk, const TextMeasurer& measurer, const LayoutOptions& options = {});

// The link under a point, or nullptr.
const LayoutLink* HitTestLink(const Layout& layout, int x, int y);

}  // namespace rilo
