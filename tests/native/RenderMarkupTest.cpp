// The mark-up parser and the layout engine, over a measurer with a fixed width per byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/TextCodec.h"
#include "festivals/DayText.h"
#include "render/Layout.h"
#include "render/Markup.h"
#include "render/Placement.h"

namespace rilo {
namespace {

// Both sides are GBK bytes. Converting them to UTF-8 before the comparison lets a failed check
// print readable characters. It is a macro so that a failure is reported at the calling line.
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(GbkToUtf8(actual), GbkToUtf8(expected))

// Red sits in the low byte and blue in the third: Rgb(255, 153, 0) is 0x0099FF, not 0xFF9900.
// Nothing is masked, so a component must stay within 0 to 255 or it spills into the next one.
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// Body 6 px per byte and 12 px high; h3 8 × 16; h4 7 × 14.
class FixedMeasurer : public TextMeasurer {
public:
    // Width grows strictly with the byte count, so a double-byte GBK character is exactly two
    // Latin letters wide (12 px in body text). The positions in the tests below are worked out by
    // hand from this, so changing a size here invalidates their numbers.
    TextExtent Measure(FontRole font, const std::string& gbk) const override {
        ++calls;
        const int n = static_cast<int>(gbk.size());
        switch (font) {
            case FontRole::Heading3: return {8 * n, 16};
            case FontRole::Heading4: return {7 * n, 14};
            default: return {6 * n, 12};
        }
    }
    mutable int calls = 0;
};

// The text a parse leaves, in document order, as the tree holds it.
std::string Flatten(const MarkupNode& node) {
    // Only text nodes contribute, and an element passes on what its children return. Text that a
    // skipped or dropped tag surrounded therefore still shows up here.
    if (node.kind == MarkupNode::Kind::Text) return node.text;
    std::string out;
    for (const MarkupNode& child : node.children) out += Flatten(child);
    return out;
}

// Element names of the tree in preorder, texts as "'text'".
std::string Shape(const MarkupNode& node) {
    if (node.kind == MarkupNode::Kind::Text) return "'" + node.text + "'";
    // The root has no name and prints just its children, without brackets. A named element prints
    // its brackets even when empty, which is how br() appears in the expected shapes.
    std::string out = node.name.empty() ? "" : node.name + "(";
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        if (i) out += ",";
        out += Shape(node.children[i]);
    }
    return node.name.empty() ? out : out + ")";
}

// Gives the expected text for a layout without using the parser under test. Every '<' opens a tag,
// every '>' is dropped and entities stay undecoded, so it only suits mark-up whose text holds
// neither brackets nor entities.
std::string StripTags(const std::string& markup) {
    std::string out;
    bool inTag = false;
    for (char c : markup) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) out += c;
    }
    return out;
}

// Joins the text runs in item order and adds nothing between them. Line breaks, cell borders,
// icons and rules leave no trace, which is what makes the result comparable with StripTags.
std::string LaidText(const Layout& layout) {
    std::string out;
    for (const LayoutItem& item : layout.items) {
        if (item.kind == LayoutItem::Kind::Text) out += item.text;
    }
    return out;
}

// The pointers refer into layout.items, so the layout must be a named object that outlives them
// and is not changed meanwhile.
std::vector<const LayoutItem*> ItemsOf(const Layout& layout, LayoutItem::Kind kind) {
    std::vector<const LayoutItem*> found;
    for (const LayoutItem& item : layout.items) {
        if (item.kind == kind) found.push_back(&item);
    }
    return found;
}

// Matches a whole run, and the first one wins. A run ends where colour, font or line changes, so
// "ab<font color=red>cd</font>" is found as "ab" and "cd" but not as "abcd". Spaces belong to the
// run as well. The pointer refers into the layout, as with ItemsOf.
const LayoutItem* TextItem(const Layout& layout, const std::string& text) {
    for (const LayoutItem& item : layout.items) {
        if (item.kind == LayoutItem::Kind::Text && item.text == text) return &item;
    }
    return nullptr;
}

TEST(MarkupParse, TreeShapes) {
    // Each row pairs mark-up with the shape of its tree. The rows fix how the parser recovers:
    // what cannot be read as a tag stays as text, an unknown tag vanishes but its content stays,
    // and a new td or tr closes the open one. A closing tag does not reach out of its table: the
    // </font> inside the cell leaves the outer font open, so 'y' is still its child.
    struct Case {
        const char* name;
        const char* markup;
        const char* shape;
    } cases[] = {
        {"plain text", "abc", "'abc'"},
        {"nested font", "a<font color=red>b<br>c</font>d", "'a',font('b',br(),'c'),'d'"},
        {"case-insensitive tags", "<FONT Color=Red>x</Font>", "font('x')"},
        {"unknown tags skipped, text kept", "<blink>x</blink><p2>y", "'xy'"},
        {"lone angle bracket is text", "a < b", "'a < b'"},
        {"unterminated tag is text", "x<font color=red", "'x<font color=red'"},
        {"unterminated quote is text", "<a msg='7>x", "'<a msg='7>x'"},
        {"stray closing tag ignored", "a</font></td>b", "'ab'"},
        {"unclosed elements end at the end", "<center><font>x", "center(font('x'))"},
        {"a cell closes at the next cell", "<table><tr><td>1<td>2</tr></table>", "table(tr(td('1'),td('2')))"},
        {"a row closes at the next row", "<table><tr><td>1<tr><td>2</table>", "table(tr(td('1')),tr(td('2')))"},
        {"closing tag stays in its table", "<font><table><tr><td></font>x</td></tr></table>y</font>",
         "font(table(tr(td('x'))),'y')"},
        {"entities", "&lt;b&gt; &amp; &nbsp;&x", "'<b> &  &x'"},
        {"self-closing br", "a<br/>b", "'a',br(),'b'"},
        {"GBK text untouched", "农历<br>十五", "'农历',br(),'十五'"},
    };
    for (const Case& c : cases) {
        EXPECT_TEXT(Shape(ParseMarkup(c.markup)), c.shape) << c.name;
    }
}

TEST(MarkupParse, AttributesQuotedOrBare) {
    // The td stands outside a table and is never closed, and one tag mixes single quotes, double
    // quotes, a bare value and no value at all.
    const MarkupNode root = ParseMarkup("<td align='center' bgcolor=cyan valign=\"top\" nowrap><icon idres=213 width=16>");
    ASSERT_EQ(root.children.size(), 1u);
    const MarkupNode& td = root.children[0];
    ASSERT_NE(td.Attribute("align"), nullptr);
    EXPECT_EQ(*td.Attribute("align"), "center");
    EXPECT_EQ(*td.Attribute("bgcolor"), "cyan");
    EXPECT_EQ(*td.Attribute("valign"), "top");
    // An attribute written without a value is present with an empty string, while a missing one
    // gives nullptr. Callers can tell "nowrap" from no "nowrap" only by the pointer.
    ASSERT_NE(td.Attribute("nowrap"), nullptr);
    EXPECT_EQ(*td.Attribute("nowrap"), "");
    EXPECT_EQ(td.Attribute("width"), nullptr);
    ASSERT_EQ(td.children.size(), 1u);
    EXPECT_EQ(*td.children[0].Attribute("idres"), "213");
    EXPECT_TRUE(td.children[0].children.empty());  // icon has no content
}

// The depth limit protects everything that walks the tree by recursion, such as Flatten and Shape
// here: without it, 10000 nested tags would mean 10000 nested calls.
TEST(MarkupParse, DeepNestingIsBounded) {
    std::string markup;
    for (int i = 0; i < 10000; ++i) markup += "<font color=red>";
    markup += "x";
    const MarkupNode root = ParseMarkup(markup);
    int depth = 0;
    const MarkupNode* node = &root;
    // Follows first children for as long as they are elements, so the walk ends at the text node
    // "x" and depth counts the nested font elements without the root.
    while (!node->children.empty() && node->children[0].kind == MarkupNode::Kind::Element) {
        node = &node->children[0];
        ++depth;
    }
    EXPECT_LE(depth, kMaxMarkupDepth);
    // Text below the limit must survive even though the elements around it are not kept.
    EXPECT_EQ(Flatten(root), "x");
}

// Random mixtures of the program's tags and broken pieces neither crash nor hang, and every layout
// stays inside its own size.
TEST(MarkupParse, ArbitraryInputIsSafe) {
    // Besides whole tags the list has tags cut off before '>', single quotes and brackets, an
    // entity without its semicolon, a closing h4 that does not match h3, an absurd icon size and
    // \xB0, a lone first byte of a double-byte character.
    const char* pieces[] = {"<table", "<tr valign=top>", "<td align='center' bgcolor=cyan>", "</td>", "</tr>",
                            "</table>", "<font color=#FF00", "<font color=red>", "</font>", "<br>", "<hr color=gray>",
                            "<center>", "</center>", "<a msg='1'>", "</a>", "<icon idres=1 width=99999 height=-5>",
                            "<h3>", "</h4>", "'", "\"", "=", "<", ">", "农", "\xB0", " ", "abc", "&amp"};
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a
    // failing round comes back on the next run. The remainder is taken directly because the
    // results of the standard distributions differ between libraries.
    std::mt19937 random(1234);
    FixedMeasurer measurer;
    for (int round = 0; round < 500; ++round) {
        std::string markup;
        // Gives 0 to 59 pieces, so empty mark-up is among the inputs.
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) markup += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        // Each mark-up is laid out twice. At 40 px a line holds six bytes of body text (36 px),
        // which forces wrapping and narrow table columns.
        for (int wrap : {0, 40}) {
            LayoutOptions options;
            options.wrapWidth = wrap;
            const Layout layout = LayOutMarkup(markup, measurer, options);
            for (const LayoutItem& item : layout.items) {
                EXPECT_GE(item.box.left, 0) << markup;
                EXPECT_GE(item.box.top, 0) << markup;
                EXPECT_LE(item.box.bottom, layout.height) << markup;
                // When the content is narrower than the wrap width, an item may still reach as far
                // as the wrap width. When it is wider, the layout's own width is the limit. With
                // wrap 0 only layout.width counts.
                EXPECT_LE(item.box.right, std::max(layout.width, wrap)) << markup;
            }
        }
    }
}

TEST(MarkupColour, NamesAndHex) {
    // Names and hex digits ignore case. The short form doubles each digit, so #F90 reads as
    // #FF9900 and gives 255, 153, 0. Other digit counts, non-hex digits and a name with extra
    // letters are refused.
    struct Case {
        const char* value;
        bool ok;
        std::uint32_t colour;
    } cases[] = {
        {"red", true, Rgb(255, 0, 0)},        {"BLUE", true, Rgb(0, 0, 255)},   {"green", true, Rgb(0, 128, 0)},
        {"gray", true, Rgb(128, 128, 128)},   {"black", true, 0},               {"cyan", true, Rgb(0, 255, 255)},
        {"#FF9900", true, Rgb(255, 153, 0)},  {"#006400", true, Rgb(0, 100, 0)}, {"#ff0000", true, Rgb(255, 0, 0)},
        {"#F90", true, Rgb(255, 153, 0)},     {"#12345", false, 0},            {"#GG0000", false, 0},
        {"#", false, 0},                      {"", false, 0},                   {"reddish", false, 0},
    };
    for (const Case& c : cases) {
        // The start value has a non-zero top byte, which no Rgb result has, so the second check
        // below shows that a refused value leaves the caller's colour untouched.
        std::uint32_t colour = 0xDEADBEEF;
        EXPECT_EQ(ParseMarkupColour(c.value, &colour), c.ok) << c.value;
        EXPECT_EQ(colour, c.ok ? c.colour : 0xDEADBEEF) << c.value;
    }
}

TEST(LayoutFlow, LinesBreaksAndRules) {
    FixedMeasurer measurer;
    // A br right after a rule does not add an empty line; two br in a row do.
    const Layout layout = LayOutMarkup("ab<font color=red>cd</font><br>x<br><hr color=gray><br>y<br><br>z", measurer);
    const LayoutItem* ab = TextItem(layout, "ab");
    const LayoutItem* cd = TextItem(layout, "cd");
    ASSERT_TRUE(ab && cd);
    EXPECT_EQ(ab->box.left, 0);
    // "ab" takes 2 × 6 = 12 px, and the red run continues on the same line from there without a
    // gap.
    EXPECT_EQ(cd->box.left, 12);
    EXPECT_EQ(cd->box.right, 24);
    EXPECT_EQ(cd->colour, Rgb(255, 0, 0));
    EXPECT_EQ(ab->colour, 0u);
    EXPECT_EQ(TextItem(layout, "x")->box.top, 12);
    const auto rules = ItemsOf(layout, LayoutItem::Kind::Rule);
    ASSERT_EQ(rules.size(), 1u);
    // The lines "abcd" and "x" fill 0 to 24. The br after "x" only ends its line, so the rule's
    // upper margin starts at 24 directly.
    EXPECT_EQ(rules[0]->box.top, 24 + kRuleMargin);
    EXPECT_EQ(rules[0]->box.left, 0);
    // A rule does not widen the layout. It takes the width of the widest line, here the 24 px of
    // "abcd", so its right edge is known only after all lines have been measured.
    EXPECT_EQ(rules[0]->box.right, layout.width);  // full width
    EXPECT_EQ(rules[0]->colour, Rgb(128, 128, 128));
    // A rule takes its margin twice, above and below, plus its own thickness.
    const int yTop = 24 + 2 * kRuleMargin + kRuleThickness;
    EXPECT_EQ(TextItem(layout, "y")->box.top, yTop);
    // The first br ends the line of "y" (12 px) and the second adds an empty line of another 12
    // px, which puts "z" 24 px below "y". Its own line then ends the layout at yTop + 36.
    EXPECT_EQ(TextItem(layout, "z")->box.top, yTop + 24);
    EXPECT_EQ(layout.width, 24);
    EXPECT_EQ(layout.height, yTop + 36);
}

TEST(LayoutFlow, HeadingsCentreAndBottomAlignedLine) {
    FixedMeasurer measurer;
    const Layout layout = LayOutMarkup("<h3>Ri</h3> x<br><center>ab</center><br><h4>cd</h4>wwwwwwwwww", measurer);
    const LayoutItem* heading = TextItem(layout, "Ri");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->font, FontRole::Heading3);
    EXPECT_EQ(heading->colour, kHeading3Colour);
    // Two bytes at the 8 px of the h3 font.
    EXPECT_EQ(heading->box.Width(), 16);
    // The body text shares the 16 px line, bottoms aligned.
    EXPECT_EQ(TextItem(layout, " x")->box.top, 4);
    const LayoutItem* centred = TextItem(layout, "ab");
    EXPECT_EQ(centred->box.top, 16);
    // Centring uses the final layout width, and that comes from a later line: (74 − 12) / 2 = 31.
    EXPECT_EQ(centred->box.left, (layout.width - 12) / 2);
    EXPECT_EQ(TextItem(layout, "cd")->font, FontRole::Heading4);
    // The heading line is 16 px high and the centred one 12, so "cd" starts at 28. The end of the
    // center element and the br after it together make one line break, not two.
    EXPECT_EQ(TextItem(layout, "cd")->box.top, 28);
    // The last line is the widest: "cd" in the h4 font is 14 px, then ten letters of 6 px.
    EXPECT_EQ(layout.width, 14 + 60);
}

// The lists under the desktop calendar's month table, as the window writes them: a link spanning
// two colours, a heading icon link, and no empty line around the rules.
TEST(LayoutFlow, DeskCalendarListsAndNavigationIcons) {
    std::string markup = "<table><tr><td><h3>Rilo日历</h3>  星期四 第18周</td></tr></table><center>";
    // Pairs of a link's msg value and its icon's idres.
    const int icons[][2] = {{2003, 213}, {2004, 216}, {2005, 263}, {2006, 214}, {2007, 215}};
    for (int i = 0; i < 5; ++i) {
        markup += "<a msg='" + std::to_string(icons[i][0]) + "'><icon idres=" + std::to_string(icons[i][1]) +
                  " width=16 height=16></a>";
        // The two spaces between icons must survive as 12 px. Collapsing them to one would break
        // both navWidth and the text comparison below.
        if (i < 4) markup += "  ";
    }
    markup += "</center><br><table align='center'><tr><td>1</td></tr></table>"
              "<br><a msg='2001'><icon idres=265 width=16 height=16></a> <h4>节日 (1)</h4><br><hr color=gray><br>"
              "<font color=#FF0000>劳动节</font><br>"
              "<br><a msg='2002'><icon idres=265 width=16 height=16></a> <h4>计划提醒 (1)</h4><br><hr><br color=gray>"
              "<a msg='3005'>[12:00] <font color=gray>开会</font></a><br>";
    FixedMeasurer measurer;
    const Layout layout = LayOutMarkup(markup, measurer);
    // Runs of spaces, the text around the icons and the text in both tables must all come through
    // unchanged and in document order.
    EXPECT_TEXT(LaidText(layout), StripTags(markup));

    const auto iconItems = ItemsOf(layout, LayoutItem::Kind::Icon);
    // Five navigation icons and one in front of each of the two list headings, in document order.
    // Indexes 0 to 4 are the navigation row, 5 and 6 the headings.
    ASSERT_EQ(iconItems.size(), 7u);
    // Five icons and four gaps of two spaces make 80 + 48 = 128 px.
    const int navWidth = 5 * 16 + 4 * 12;
    EXPECT_EQ(iconItems[0]->box.left, (layout.width - navWidth) / 2);
    EXPECT_EQ(iconItems[4]->box.right, iconItems[0]->box.left + navWidth);
    EXPECT_EQ(iconItems[2]->iconId, 263);
    // The month table follows the icons and the list heading the table, without empty lines.
    const LayoutItem* day = TextItem(layout, "1");
    // The br after the centred icons ends their line and adds no empty one, so only the cell's
    // padding separates the table's text from them.
    EXPECT_EQ(day->box.top, iconItems[0]->box.bottom + kCellPaddingY);
    EXPECT_EQ(iconItems[5]->box.top, day->box.bottom + kCellPaddingY);  // the icon is the tallest on its line

    const auto rules = ItemsOf(layout, LayoutItem::Kind::Rule);
    ASSERT_EQ(rules.size(), 2u);
    // The second hr has no colour of its own. The color attribute stands on the br after it and
    // must not reach the rule.
    EXPECT_EQ(rules[1]->colour, kDefaultRuleColour);
    const LayoutItem* festival = TextItem(layout, "劳动节");
    EXPECT_EQ(festival->box.top, rules[0]->box.bottom + kRuleMargin);

    const LayoutLink* reminder = nullptr;
    for (const LayoutLink& link : layout.links) {
        if (link.target == "3005") reminder = &link;
    }
    ASSERT_NE(reminder, nullptr);
    // One link has a box for each run it covers: "[12:00] " in the default colour and the grey
    // subject. The boxes touch, so there is no dead strip between them.
    ASSERT_EQ(reminder->boxes.size(), 2u);
    EXPECT_EQ(reminder->boxes[0].right, reminder->boxes[1].left);
    EXPECT_EQ(reminder->boxes[0].top, rules[1]->box.bottom + kRuleMargin);
    EXPECT_EQ(TextItem(layout, "开会")->colour, Rgb(128, 128, 128));
    // One pixel inside the second box, to show that a hit on any of a link's boxes finds the same
    // link.
    const LayoutLink* hit = HitTestLink(layout, reminder->boxes[1].left + 1, reminder->boxes[1].top + 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->target, "3005");
    // An icon inside a link is clickable like text. Icon 5 belongs to the first list heading.
    hit = HitTestLink(layout, iconItems[5]->box.left + 1, iconItems[5]->box.top + 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->target, "2001");
}

TEST(LayoutFlow, WrapsAtSpacesAndBetweenDoubleByteCharacters) {
    FixedMeasurer measurer;
    LayoutOptions options;
    options.wrapWidth = 42;  // 7 bytes
    const Layout layout = LayOutMarkup("abc def ghijkl 农历十五日", measurer, options);
    std::vector<std::string> lines;
    // No item lies at −1, so the first item always opens a line and lines.back() never meets an
    // empty vector.
    int lastTop = -1;
    for (const LayoutItem& item : layout.items) {
        // All text is in one font, so the runs of a line share their top and a new top means a new
        // line.
        if (item.box.top != lastTop) lines.emplace_back();
        lastTop = item.box.top;
        lines.back() += item.text;
        EXPECT_LE(item.box.right, 42);
    }
    // With 42 px, "abc def" fills the first line exactly and the space after it is dropped at the
    // break. The space after "ghijkl" still fits as the seventh byte and stays. Three double-byte
    // characters take 36 px and a fourth would need 48, so the break falls between characters and
    // never inside one.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TEXT(lines[0], "abc def");
    EXPECT_TEXT(lines[1], "ghijkl ");
    EXPECT_TEXT(lines[2], "农历十");
    EXPECT_TEXT(lines[3], "五日");
    // A word wider than the line stays whole on a line of its own.
    const Layout wide = LayOutMarkup("a abcdefghij b", measurer, options);
    // Ten letters need 60 px against the 42 allowed, yet the word is found as a single run.
    EXPECT_NE(TextItem(wide, "abcdefghij"), nullptr);
}

TEST(LayoutTable, ColumnsAlignmentFillsAndVerticalAlignment) {
    FixedMeasurer measurer;
    const Layout layout = LayOutMarkup(
        "<table><tr valign=bottom><td>a</td><td align='center' bgcolor=cyan>b</td></tr>"
        "<tr valign=top><td>cccc</td><td>dd<br>ee</td></tr></table>",
        measurer);
    // A column is as wide as its widest content plus the padding on both sides: "cccc" (24 px)
    // decides the first column, "dd" and "ee" (12 px) the second.
    const int col0 = 24 + 2 * kCellPaddingX;
    const int col1 = 12 + 2 * kCellPaddingX;
    const int row0 = 12 + 2 * kCellPaddingY;
    // A row is as high as its tallest cell, here the two lines "dd" and "ee".
    const int row1 = 24 + 2 * kCellPaddingY;
    EXPECT_EQ(layout.width, col0 + col1);
    EXPECT_EQ(layout.height, row0 + row1);
    const LayoutItem* b = TextItem(layout, "b");
    EXPECT_EQ(b->box.left, col0 + kCellPaddingX + 3);  // centred: (12 − 6) / 2
    const auto fills = ItemsOf(layout, LayoutItem::Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->colour, Rgb(0, 255, 255));
    // The fill covers the whole cell with its padding and not just the text, so it begins exactly
    // at the column's edge.
    EXPECT_EQ(fills[0]->box.left, col0);
    EXPECT_EQ(fills[0]->box.right, col0 + col1);
    EXPECT_EQ(fills[0]->box.top, 0);
    EXPECT_EQ(fills[0]->box.bottom, row0);
    // The subtractions turn the two pointers into indexes in layout.items. The order of the items
    // is the paint order, so a fill placed after its text would cover it.
    EXPECT_LT(fills[0] - layout.items.data(), b - layout.items.data());  // painted under its text
    // Row 1 is two lines high; its top-aligned single-line cell starts at the row's top.
    EXPECT_EQ(TextItem(layout, "cccc")->box.top, row0 + kCellPaddingY);
    EXPECT_EQ(TextItem(layout, "ee")->box.top, row0 + kCellPaddingY + 12);

    // The row's content is 24 px high and "c" is 12, so bottom alignment moves it down by 12.
    const Layout bottom = LayOutMarkup("<table><tr valign=bottom><td>a<br>b</td><td>c</td></tr></table>", measurer);
    EXPECT_EQ(TextItem(bottom, "c")->box.top, kCellPaddingY + 12);
    // Here valign stands on the table and applies to its cells: (36 − 12) / 2 = 12.
    const Layout middle = LayOutMarkup("<table valign=center><tr><td>a<br>b<br>c</td><td>d</td></tr></table>", measurer);
    EXPECT_EQ(TextItem(middle, "d")->box.top, kCellPaddingY + 12);
}

// The month table of the desktop calendar: centred under a wider title, day numbers are links,
// today's cell filled.
TEST(LayoutTable, MonthTableLinksAndHitTest) {
    // The title is far wider than the seven columns, which leaves room on both sides for the
    // centred table to move in.
    std::string markup = "<table><tr><td>wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww</td></tr></table>"
                         "<table align='center'><tr>";
    for (int i = 0; i < 7; ++i) markup += "<td align='center'>W</td>";
    markup += "</tr>";
    int day = 1;
    for (int r = 0; r < 6; ++r) {
        markup += "<tr>";
        for (int c = 0; c < 7; ++c, ++day) {
            // The 42 cells hold 30 days, and the remaining 12 are empty cells so that each row
            // keeps seven columns. The day advances in the loop header, so this continue does not
            // stop the count.
            if (day > 30) {
                markup += "<td align='center'></td>";
                continue;
            }
            markup += day == 15 ? "<td align='center' bgcolor=cyan>" : "<td align='center'>";
            markup += "<a msg='" + std::to_string(1000 + day) + "'>" + std::to_string(day) + "</a></td>";
        }
        markup += "</tr>";
    }
    markup += "</table>";
    FixedMeasurer measurer;
    const Layout layout = LayOutMarkup(markup, measurer);
    // There is one link per day in document order, so links[n − 1] belongs to day n. The empty
    // cells add none.
    ASSERT_EQ(layout.links.size(), 30u);
    // The two-digit days, 12 px wide, decide the column width, while "W" and the days 1 to 9 need
    // only 6 px.
    const int column = 12 + 2 * kCellPaddingX;
    const int tableLeft = (layout.width - 7 * column) / 2;
    EXPECT_GT(tableLeft, 0);
    const int titleHeight = 12 + 2 * kCellPaddingY;
    const int row = 12 + 2 * kCellPaddingY;
    // Day 15: row 3 (header is row 0), column 0.
    const LayoutLink& link15 = layout.links[14];
    EXPECT_EQ(link15.target, "1015");
    ASSERT_EQ(link15.boxes.size(), 1u);
    EXPECT_EQ(link15.boxes[0].left, tableLeft + kCellPaddingX);
    // The days begin in row 1, seven to a row, so day 15 is the first cell of row 3. The title
    // table lies above with its own padded row.
    EXPECT_EQ(link15.boxes[0].top, titleHeight + 3 * row + kCellPaddingY);
    const auto fills = ItemsOf(layout, LayoutItem::Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->box.left, tableLeft);
    // Single-digit days are centred in their column.
    EXPECT_EQ(layout.links[0].boxes[0].left, tableLeft + kCellPaddingX + 3);

    // Left and top belong to a box, right and bottom do not: right − 1 and bottom − 1 still hit
    // day 15, right itself is already padding. A null target means that no link may be found
    // there.
    struct Probe {
        int x, y;
        const char* target;
    } probes[] = {
        {link15.boxes[0].left, link15.boxes[0].top, "1015"},
        {link15.boxes[0].right - 1, link15.boxes[0].bottom - 1, "1015"},
        {link15.boxes[0].right, link15.boxes[0].top, nullptr},  // right edge is outside
        {tableLeft + column + kCellPaddingX + 3, titleHeight + 3 * row + kCellPaddingY, "1016"},
        {1, 1, nullptr},  // the title is no link
        {tableLeft + 1, titleHeight + 1, nullptr},  // header cell
    };
    for (const Probe& p : probes) {
        const LayoutLink* hit = HitTestLink(layout, p.x, p.y);
        if (p.target) {
            ASSERT_NE(hit, nullptr) << p.x << "," << p.y;
            EXPECT_EQ(hit->target, p.target);
        } else {
            EXPECT_EQ(hit, nullptr) << p.x << "," << p.y;
        }
    }
}

TEST(LayoutTable, NestedTablesAndIconLinks) {
    FixedMeasurer measurer;
    const Layout layout = LayOutMarkup(
        "<table><tr><td>ab</td><td><table><tr><td bgcolor=#FF0000><a msg='7'><icon idres=213 width=16 height=16></a>"
        "</td></tr></table></td></tr></table>",
        measurer);
    const auto icons = ItemsOf(layout, LayoutItem::Kind::Icon);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->iconId, 213);
    const int outerCol0 = 12 + 2 * kCellPaddingX;
    // Two paddings add up here, that of the outer cell and that of the inner cell around the icon.
    // The same holds for the top.
    EXPECT_EQ(icons[0]->box.left, outerCol0 + 2 * kCellPaddingX);
    EXPECT_EQ(icons[0]->box.top, 2 * kCellPaddingY);
    EXPECT_EQ(icons[0]->box.Width(), 16);
    EXPECT_EQ(icons[0]->box.Height(), 16);
    const auto fills = ItemsOf(layout, LayoutItem::Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    // The fill belongs to the inner cell, so it starts after the outer padding only.
    EXPECT_EQ(fills[0]->box.left, outerCol0 + kCellPaddingX);
    EXPECT_EQ(fills[0]->colour, Rgb(255, 0, 0));
    const LayoutLink* hit = HitTestLink(layout, icons[0]->box.left + 8, icons[0]->box.top + 8);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->target, "7");
    // "ab" is vertically centred against the taller nested table.
    EXPECT_EQ(TextItem(layout, "ab")->box.top, kCellPaddingY + (16 + 2 * kCellPaddingY - 12) / 2);
}

TEST(LayoutTable, TooWideTableShrinksToTheWrapWidth) {
    FixedMeasurer measurer;
    LayoutOptions options;
    options.wrapWidth = 60;
    // Unwrapped, the cells need 66 and 30 px plus padding, more than the 60 allowed, so the
    // columns shrink and their text wraps.
    const Layout layout = LayOutMarkup("<table><tr><td>aaa bbb ccc</td><td>dd ee</td></tr></table>", measurer, options);
    EXPECT_LE(layout.width, 60);
    // Only the space where a line wrapped is dropped.
    EXPECT_EQ(LaidText(layout), "aaa bbb cccddee");
    for (const LayoutItem& item : layout.items) EXPECT_LE(item.box.right, 60);
}

// Sets just the order, the name and the colour. The other fields keep the defaults of
// FestivalItem.
FestivalItem Festival(const char* name, std::uint32_t colour) {
    FestivalItem item;
    item.order = 1;
    item.name = name;
    item.colour = colour;
    return item;
}

// Both reminders share the same id and time. Only the subject and the fired flag tell them apart.
DayReminderEntry Reminder(const char* subject, int fired) {
    DayReminderEntry entry;
    entry.id = 1;
    entry.time = 1209614400;  // 2008-05-01 12:00 in Shanghai
    entry.subject = subject;
    entry.fired = fired;
    return entry;
}

// Both day texts keep every word when laid out, in their colours, the rules where the text has them.
TEST(LayoutDayTexts, DayInfoAndTodayTextsLaidOutWithoutLoss) {
    const std::vector<FestivalItem> festivals = {Festival("劳动节", Rgb(255, 0, 0)), Festival("立春", Rgb(0, 100, 0))};
    const std::vector<DayReminderEntry> reminders = {Reminder("开会", 0), Reminder("交报告", 1)};
    FixedMeasurer measurer;

    const std::string info = DayInfoTextFrom(2008, 5, 1, festivals, reminders);
    const Layout infoLayout = LayOutMarkup(info, measurer);
    // Taken from the generated text itself, so a change of wording does not break the check but a
    // word lost in parsing or layout does.
    EXPECT_TEXT(LaidText(infoLayout), StripTags(info));
    EXPECT_EQ(ItemsOf(infoLayout, LayoutItem::Kind::Rule).size(), 2u);
    ASSERT_NE(TextItem(infoLayout, "劳动节"), nullptr);
    EXPECT_EQ(TextItem(infoLayout, "劳动节")->colour, Rgb(255, 0, 0));
    EXPECT_EQ(TextItem(infoLayout, "立春")->colour, Rgb(0, 100, 0));
    EXPECT_EQ(TextItem(infoLayout, "金牛座")->colour, Rgb(0, 128, 0));
    for (const LayoutItem& item : infoLayout.items) {
        // The run may hold more than the subject, so it is searched for a part and not looked up
        // with TextItem. A reminder that has fired is grey.
        if (item.kind == LayoutItem::Kind::Text && item.text.find("交报告") != std::string::npos) {
            EXPECT_EQ(item.colour, Rgb(128, 128, 128));
        }
    }

    const std::string today = TodayTextFrom(2008, 5, 1, festivals, reminders);
    const Layout todayLayout = LayOutMarkup(today, measurer);
    EXPECT_TEXT(LaidText(todayLayout), StripTags(today));
    EXPECT_EQ(TextItem(todayLayout, "劳动节")->colour, Rgb(255, 0, 0));
    // Two rows: the festival row lies below the date row.
    const LayoutItem* festival = TextItem(todayLayout, "劳动节");
    for (const LayoutItem& item : todayLayout.items) {
        if (item.text.find("今天日期") != std::string::npos) {
            // The bottoms are compared because runs of different heights on one line share their
            // bottom, not their top.
            EXPECT_LT(item.box.bottom, festival->box.bottom);
        }
    }

    // Without festivals and reminders the text must still lay out without loss.
    const std::string empty = TodayTextFrom(2008, 5, 1, {}, {});
    EXPECT_TEXT(LaidText(LayOutMarkup(empty, measurer)), StripTags(empty));
}

TEST(RenderPlacement, BlockInsideMargins) {
    // The margins passed below are 4 horizontally and 2 vertically, so the usable area starts at
    // 14, 22. A 40 × 10 block is centred at 10 + (100 − 40) / 2 = 40 and 20 + (50 − 10) / 2 = 40.
    // At the right and bottom it lands on 110 − 4 − 40 = 66 and 70 − 2 − 10 = 58. A 500 × 500
    // block would get negative positions and is held at 14, 22 instead.
    const LayoutRect box{10, 20, 110, 70};  // 100 × 50
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        int width, height, x, y;
    } cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 40, 10, 14, 22},
        {HorizontalAlign::Left, VerticalAlign::Center, 40, 10, 14, 40},
        {HorizontalAlign::Center, VerticalAlign::Bottom, 40, 10, 40, 58},
        {HorizontalAlign::Right, VerticalAlign::Center, 40, 10, 66, 40},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 500, 500, 14, 22},  // too large: from the margins
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        PlaceBlock(box, c.width, c.height, c.h, c.v, 4, 2, &x, &y);
        EXPECT_EQ(x, c.x) << c.width << " " << static_cast<int>(c.h);
        EXPECT_EQ(y, c.y) << c.height << " " << static_cast<int>(c.v);
    }
}

TEST(RenderPlacement, ThreeColourGradient) {
    const std::uint32_t top = Rgb(255, 255, 255), middle = Rgb(240, 247, 255), bottom = Rgb(192, 192, 208);
    // With 21 rows the last one is row 20 and the middle colour falls exactly on row 10.
    EXPECT_EQ(GradientRowColour(top, middle, bottom, 0, 21, 1), top);
    EXPECT_EQ(GradientRowColour(top, middle, bottom, 10, 21, 1), middle);
    EXPECT_EQ(GradientRowColour(top, middle, bottom, 20, 21, 1), bottom);
    // Row 5 lies halfway between the first two colours: red (255 + 240) / 2 = 247.5 becomes 248,
    // green (255 + 247) / 2 = 251.
    EXPECT_EQ(GradientRowColour(top, middle, bottom, 5, 21, 1), Rgb(248, 251, 255));  // halfway to the middle
    // Rows of one band share a colour; out-of-range rows and degenerate heights stay defined.
    EXPECT_EQ(GradientRowColour(top, middle, bottom, 4, 21, 5), top);
    // With bands of 5 rows, row 7 lies in the band of rows 5 to 9 and takes the colour of row 5.
    // Row 4 still belongs to the first band and equals row 0.
    EXPECT_EQ(GradientRowColour(top, middle, bottom, 7, 21, 5), GradientRowColour(top, middle, bottom, 5, 21, 1));
    // Row 99 is held at the last row, and a band height of 0 must not lead to a division by zero.
    EXPECT_EQ(GradientRowColour(top, middle, bottom, 99, 21, 0), bottom);
    EXPECT_EQ(GradientRowColour(top, middle, bottom, 0, 0, 1), top);
}

}  // namespace
}  // namespace rilo
