// The mark-up parser and layout on any text: festival names and reminder subjects reach them
// from the database. Also: a user's text escaped for the mark-up reads back as itself.

#include "render/Layout.h"
#include "render/Markup.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using namespace rilo;

class FixedMeasurer : public TextMeasurer {
public:
    TextExtent Measure(FontRole font, const std::string& gbk) const override {
        return {static_cast<int>(gbk.size()) * 6, font == FontRole::Body ? 12 : 15};
    }
};

int Depth(const MarkupNode& node) {
    int deepest = 0;
    for (const MarkupNode& child : node.children) {
        const int d = Depth(child);
        if (d > deepest) deepest = d;
    }
    return deepest + 1;
}

std::string AllText(const MarkupNode& node) {
    std::string text = node.text;
    for (const MarkupNode& child : node.children) text += AllText(child);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    LayoutOptions options;
    options.wrapWidth = static_cast<int>(input.Range(-1, 400));
    options.textColour = static_cast<std::uint32_t>(input.Bits(3));
    const std::string text = input.Rest();

    const MarkupNode root = ParseMarkup(text);
    // Root, the deepest open elements, and a text or empty element below them.
    FUZZ_CHECK(Depth(root) <= kMaxMarkupDepth + 2);
    const Layout layout = LayOutMarkup(root, FixedMeasurer(), options);
    for (const LayoutItem& item : layout.items) {
        FUZZ_CHECK(item.box.left <= item.box.right && item.box.top <= item.box.bottom);
        FUZZ_CHECK(item.link < static_cast<int>(layout.links.size()));
    }
    for (int y = 0; y < layout.height; y += 7) HitTestLink(layout, layout.width / 2, y);

    std::string expected = text;
    for (char& c : expected) {
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    }
    FUZZ_CHECK(AllText(ParseMarkup(EscapeMarkupText(text))) == expected);
    std::uint32_t colour = 0;
    ParseMarkupColour(text, &colour);
    return 0;
}
