#include "render/Layout.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace rilo {
namespace {

// Deeper tables are laid out as plain content: a table lays out its cells up to twice.
constexpr int kMaxTableDepth = 8;
constexpr int kMaxIconSide = 256;

enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Style {
    std::uint32_t colour = 0;
    FontRole font = FontRole::Body;
    int link = -1;
    Align align = Align::Left;
};

// Link indices by element, so that laying out a cell again reuses them.
using LinkRegistry = std::map<const MarkupNode*, int>;

struct Shared {
    const TextMeasurer& measurer;
    std::vector<LayoutLink>& links;
    LinkRegistry registry;
};

struct Line {
    std::size_t begin = 0, end = 0;
    int width = 0;
    Align align = Align::Left;
    bool rule = false;
};

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Breakable pieces of a text: each double-byte character, each space, each run of other bytes.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t end = i + 1;
        if (IsLeadByte(c) && i + 1 < text.size()) {
            end = i + 2;
        } else if (c != ' ') {
            while (end < text.size() && text[end] != ' ' && !IsLeadByte(static_cast<unsigned char>(text[end]))) ++end;
        }
        pieces.push_back(text.substr(i, end - i));
        i = end;
    }
    return pieces;
}

Align AlignOf(const MarkupNode& node, Align fallback) {
    const std::string* value = node.Attribute("align");
    if (!value) return fallback;
    if (*value == "center" || *value == "middle") return Align::Center;
    if (*value == "right") return Align::Right;
    if (*value == "left") return Align::Left;
    return fallback;
}

bool VAlignOf(const MarkupNode* node, VAlign& out) {
    const std::string* value = node ? node->Attribute("valign") : nullptr;
    if (!value) return false;
    if (*value == "top") out = VAlign::Top;
    else if (*value == "bottom") out = VAlign::Bottom;
    else if (*value == "center" || *value == "middle") out = VAlign::Middle;
    else return false;
    return true;
}

int IntAttribute(const MarkupNode& node, const char* name, int fallback) {
    const std::string* value = node.Attribute(name);
    if (!value || value->empty()) return fallback;
    char* end = nullptr;
    const long number = std::strtol(value->c_str(), &end, 10);
    if (end == value->c_str()) return fallback;
    return static_cast<int>(std::clamp<long>(number, -1000000000L, 1000000000L));
}

class Flow {
public:
    Flow(Shared& shared, int wrapWidth, int tableDepth)
        : shared_(shared), wrapWidth_(wrapWidth), tableDepth_(tableDepth) {}

    void Children(const MarkupNode& node, const Style& style) {
        for (const MarkupNode& child : node.children) Node(child, style);
    }

    // Ends the open line and places every line for a box `target` pixels wide.
    std::vector<LayoutItem> Finish(int target) {
        EndLine(false, Style{});
        for (const Line& line : lines_) {
            int offset = 0;
            if (line.align == Align::Center) offset = std::max(0, (target - line.width) / 2);
            if (line.align == Align::Right) offset = std::max(0, target - line.width);
            for (std::size_t i = line.begin; i < line.end; ++i) {
                LayoutItem& item = items_[i];
                if (line.rule) {
                    item.box.left = 0;
                    item.box.right = std::max(target, 1);
                } else {
                    item.box.left += offset;
                    item.box.right += offset;
                }
            }
        }
        return std::move(items_);
    }

    int NaturalWidth() const {
        int width = x_;
        for (const Line& line : lines_) width = std::max(width, line.width);
        return width;
    }
    int Height() {
        EndLine(false, Style{});
        return y_;
    }

private:
    void Node(const MarkupNode& node, Style style) {
        if (node.kind == MarkupNode::Kind::Text) {
            Text(node.text, style);
            return;
        }
        const std::string& name = node.name;
        if (name == "br") {
            if (lineBegin_ == items_.size() && afterBlock_) {
                afterBlock_ = false;  // the block already ended the line
            } else {
                EndLine(true, style);
            }
        } else if (name == "hr") {
            BeginBlock();
            std::uint32_t colour = kDefaultRuleColour;
            if (const std::string* value = node.Attribute("color")) ParseMarkupColour(*value, &colour);
            LayoutItem item;
            item.kind = LayoutItem::Kind::Rule;
            item.colour = colour;
            item.box = {0, y_ + kRuleMargin, 1, y_ + kRuleMargin + kRuleThickness};
            Line line;
            line.begin = items_.size();
            items_.push_back(item);
            line.end = items_.size();
            line.rule = true;
            lines_.push_back(line);
            lineBegin_ = items_.size();
            y_ += 2 * kRuleMargin + kRuleThickness;
            EndBlock();
        } else if (name == "icon") {
            Icon(node, style);
        } else if (name == "table" && tableDepth_ < kMaxTableDepth) {
            Table(node, style);
        } else if (name == "center") {
            BeginBlock();
            style.align = Align::Center;
            Children(node, style);
            BeginBlock();
            EndBlock();
        } else {
            if (name == "font") {
                if (const std::string* value = node.Attribute("color")) ParseMarkupColour(*value, &style.colour);
            } else if (name == "h3") {
                style.font = FontRole::Heading3;
                style.colour = kHeading3Colour;
            } else if (name == "h4") {
                style.font = FontRole::Heading4;
                style.colour = 0;
            } else if (name == "a") {
                if (const std::string* target = node.Attribute("msg")) style.link = LinkOf(node, *target);
            }
            Children(node, style);
        }
    }

    int LinkOf(const MarkupNode& node, const std::string& target) {
        auto found = shared_.registry.find(&node);
        if (found != shared_.registry.end()) return found->second;
        const int index = static_cast<int>(shared_.links.size());
        shared_.links.push_back(LayoutLink{target, {}});
        shared_.registry.emplace(&node, index);
        return index;
    }

    void Text(const std::string& text, const Style& style) {
        if (text.empty()) return;
        const TextExtent whole = shared_.measurer.Measure(style.font, text);
        if (wrapWidth_ <= 0 || x_ + whole.width <= wrapWidth_) {
            Place(text, whole, style);
            return;
        }
        for (const std::string& piece : Pieces(text)) {
            const TextExtent extent = shared_.measurer.Measure(style.font, piece);
            if (x_ + extent.width > wrapWidth_ && lineBegin_ < items_.size()) EndLine(false, style);
            if (piece == " " && lineBegin_ == items_.size() && wrapped_) continue;  // no space opens a wrapped line
            Place(piece, extent, style);
        }
    }

    void Place(const std::string& text, const TextExtent& extent, const Style& style) {
        StartInline(style);
        if (items_.size() > lineBegin_) {
            LayoutItem& last = items_.back();
            if (last.kind == LayoutItem::Kind::Text && last.font == style.font && last.colour == style.colour &&
                last.link == style.link && last.box.right == x_) {
                last.text += text;
                last.box.right += extent.width;
                last.box.bottom = std::max(last.box.bottom, extent.height);
                x_ += extent.width;
                return;
            }
        }
        LayoutItem item;
        item.kind = LayoutItem::Kind::Text;
        item.colour = style.colour;
        item.font = style.font;
        item.text = text;
        item.link = style.link;
        item.box = {x_, 0, x_ + extent.width, extent.height};
        items_.push_back(std::move(item));
        x_ += extent.width;
    }

    void Icon(const MarkupNode& node, const Style& style) {
        const int width = std::clamp(IntAttribute(node, "width", 16), 0, kMaxIconSide);
        const int height = std::clamp(IntAttribute(node, "height", 16), 0, kMaxIconSide);
        if (wrapWidth_ > 0 && x_ + width > wrapWidth_ && lineBegin_ < items_.size()) EndLine(false, style);
        StartInline(style);
        LayoutItem item;
        item.kind = LayoutItem::Kind::Icon;
        item.iconId = IntAttribute(node, "idres", 0);
        item.link = style.link;
        item.box = {x_, 0, x_ + width, height};
        items_.push_back(item);
        x_ += width;
    }

    void StartInline(const Style& style) {
        if (lineBegin_ == items_.size()) lineAlign_ = style.align;
        afterBlock_ = false;
    }

    // Closes the open line. `forced` (a br) makes a line even when it holds nothing.
    void EndLine(bool forced, const Style& style) {
        const bool empty = lineBegin_ == items_.size();
        if (empty && !forced) return;
        int height = 0;
        if (empty) {
            height = shared_.measurer.Measure(style.font, std::string()).height;
        }
        for (std::size_t i = lineBegin_; i < items_.size(); ++i) height = std::max(height, items_[i].box.Height());
        for (std::size_t i = lineBegin_; i < items_.size(); ++i) {
            LayoutRect& box = items_[i].box;
            const int itemHeight = box.Height();
            box.top = y_ + height - itemHeight;  // bottoms on one line
            box.bottom = box.top + itemHeight;
        }
        Line line;
        line.begin = lineBegin_;
        line.end = items_.size();
        line.width = x_;
        line.align = empty ? style.align : lineAlign_;
        lines_.push_back(line);
        y_ += height;
        x_ = 0;
        lineBegin_ = items_.size();
        wrapped_ = !forced;
    }

    void BeginBlock() { EndLine(false, Style{}); }
    void EndBlock() {
        afterBlock_ = true;
        wrapped_ = false;
    }

    void Table(const MarkupNode& table, const Style& style) {
        BeginBlock();
        struct Row {
            const MarkupNode* node;
            std::vector<const MarkupNode*> cells;
        };
        std::vector<Row> rows;
        for (const MarkupNode& tr : table.children) {
            if (tr.kind != MarkupNode::Kind::Element || tr.name != "tr") continue;
            Row row{&tr, {}};
            for (const MarkupNode& td : tr.children) {
                if (td.kind == MarkupNode::Kind::Element && td.name == "td") row.cells.push_back(&td);
            }
            rows.push_back(std::move(row));
        }
        std::size_t columns = 0;
        for (const Row& row : rows) columns = std::max(columns, row.cells.size());

        // First pass at natural width: columns as wide as their widest cell.
        std::vector<int> columnWidth(columns, 0);
        for (const Row& row : rows) {
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                Flow flow(shared_, 0, tableDepth_ + 1);
                flow.Children(*row.cells[c], CellStyle(*row.cells[c], style));
                columnWidth[c] = std::max(columnWidth[c], flow.NaturalWidth() + 2 * kCellPaddingX);
            }
        }
        int total = 0;
        for (int w : columnWidth) total += w;
        const bool shrink = wrapWidth_ > 0 && total > wrapWidth_;
        if (shrink) {
            for (int& w : columnWidth) {
                w = std::max(2 * kCellPaddingX + 1, static_cast<int>(static_cast<long long>(w) * wrapWidth_ / total));
            }
            total = 0;
            for (int w : columnWidth) total += w;
        }

        const std::size_t tableBegin = items_.size();
        int y = 0;
        VAlign tableVAlign = VAlign::Middle;
        VAlignOf(&table, tableVAlign);
        for (const Row& row : rows) {
            VAlign rowVAlign = tableVAlign;
            VAlignOf(row.node, rowVAlign);
            std::vector<std::vector<LayoutItem>> cellItems(row.cells.size());
            std::vector<int> cellHeight(row.cells.size(), 0);
            int rowHeight = 0;
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const int cellWrap = shrink ? columnWidth[c] - 2 * kCellPaddingX : 0;
                Flow flow(shared_, cellWrap, tableDepth_ + 1);
                flow.Children(*row.cells[c], CellStyle(*row.cells[c], style));
                cellHeight[c] = flow.Height();
                cellItems[c] = flow.Finish(columnWidth[c] - 2 * kCellPaddingX);
                rowHeight = std::max(rowHeight, cellHeight[c] + 2 * kCellPaddingY);
            }
            int x = 0;
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const MarkupNode& td = *row.cells[c];
                std::uint32_t background = 0;
                const std::string* bg = td.Attribute("bgcolor");
                if (bg && ParseMarkupColour(*bg, &background)) {
                    LayoutItem fill;
                    fill.kind = LayoutItem::Kind::Fill;
                    fill.colour = background;
                    fill.box = {x, y_ + y, x + columnWidth[c], y_ + y + rowHeight};
                    items_.push_back(fill);
                }
                VAlign cellVAlign = rowVAlign;
                VAlignOf(&td, cellVAlign);
                const int free = rowHeight - 2 * kCellPaddingY - cellHeight[c];
                int dy = kCellPaddingY;
                if (cellVAlign == VAlign::Middle) dy += free / 2;
                if (cellVAlign == VAlign::Bottom) dy += free;
                for (LayoutItem& item : cellItems[c]) {
                    item.box.left += x + kCellPaddingX;
                    item.box.right += x + kCellPaddingX;
                    item.box.top += y_ + y + dy;
                    item.box.bottom += y_ + y + dy;
                    items_.push_back(std::move(item));
                }
                x += columnWidth[c];
            }
            y += rowHeight;
        }
        Line line;
        line.begin = tableBegin;
        line.end = items_.size();
        line.width = total;
        line.align = AlignOf(table, style.align);
        lines_.push_back(line);
        y_ += y;
        lineBegin_ = items_.size();
        EndBlock();
    }

    static Style CellStyle(const MarkupNode& td, const Style& style) {
        Style cell = style;
        cell.align = AlignOf(td, Align::Left);
        return cell;
    }

    Shared& shared_;
    int wrapWidth_;
    int tableDepth_;
    std::vector<LayoutItem> items_;
    std::vector<Line> lines_;
    std::size_t lineBegin_ = 0;
    Align lineAlign_ = Align::Left;
    int x_ = 0;
    int y_ = 0;
    bool afterBlock_ = false;
    bool wrapped_ = false;
};

}  // namespace

Layout LayOutMarkup(const MarkupNode& root, const TextMeasurer& measurer, const LayoutOptions& options) {
    Layout layout;
    Shared shared{measurer, layout.links, {}};
    Flow flow(shared, options.wrapWidth, 0);
    Style style;
    style.colour = options.textColour;
    flow.Children(root, style);
    layout.height = flow.Height();
    layout.width = flow.NaturalWidth();
    layout.items = flow.Finish(layout.width);
    for (const LayoutItem& item : layout.items) {
        if (item.kind == LayoutItem::Kind::Rule) layout.width = std::max(layout.width, item.box.right);
        if (item.link >= 0) layout.links[static_cast<std::size_t>(item.link)].boxes.push_back(item.box);
    }
    return layout;
}

Layout LayOutMarkup(const std::string& gbk, const TextMeasurer& measurer, const LayoutOptions& options) {
    return LayOutMarkup(ParseMarkup(gbk), measurer, options);
}

const LayoutLink* HitTestLink(const Layout& layout, int x, int y) {
    for (const LayoutItem& item : layout.items) {
        if (item.link >= 0 && item.box.Contains(x, y)) return &layout.links[static_cast<std::size_t>(item.link)];
    }
    return nullptr;
}

}  // namespace rilo
