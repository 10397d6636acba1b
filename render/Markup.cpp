#include "render/Markup.h"

#include <cstring>

namespace rilo {
namespace {

struct TagInfo {
    const char* name;
    bool empty;  // has no content and no closing tag
};

constexpr TagInfo kTags[] = {
    {"table", false}, {"tr", false},  {"td", false}, {"font", false}, {"br", true},
    {"hr", true},     {"center", false}, {"h3", false}, {"h4", false}, {"a", false},
    {"icon", true},
};

const TagInfo* FindTag(const std::string& name) {
    for (const TagInfo& tag : kTags) {
        if (name == tag.name) return &tag;
    }
    return nullptr;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

struct Tag {
    bool closing = false;
    std::string name;
    std::vector<MarkupAttribute> attributes;
};

// Reads the tag starting at text[pos] == '<'. On success `pos` is past the '>'. GBK trail bytes
// are never '<', '>', quotes or spaces, so scanning bytes is safe.
bool ReadTag(const std::string& text, std::size_t& pos, Tag& tag) {
    std::size_t i = pos + 1;
    const std::size_t n = text.size();
    if (i < n && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < n && IsNameChar(text[i])) tag.name += Lower(text[i++]);
    if (i == nameStart) return false;
    for (;;) {
        while (i < n && IsSpace(text[i])) ++i;
        if (i >= n) return false;
        if (text[i] == '>') break;
        if (text[i] == '/' ) {  // "<br/>"
            ++i;
            continue;
        }
        if (text[i] == '<') return false;  // a new tag starts: this one was never closed
        MarkupAttribute attribute;
        while (i < n && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '<') {
            attribute.name += Lower(text[i++]);
        }
        while (i < n && IsSpace(text[i])) ++i;
        if (i < n && text[i] == '=') {
            ++i;
            while (i < n && IsSpace(text[i])) ++i;
            if (i < n && (text[i] == '\'' || text[i] == '"')) {
                const char quote = text[i++];
                const std::size_t end = text.find(quote, i);
                if (end == std::string::npos) return false;
                attribute.value = text.substr(i, end - i);
                i = end + 1;
            } else {
                while (i < n && !IsSpace(text[i]) && text[i] != '>' && text[i] != '<') attribute.value += text[i++];
            }
        }
        if (attribute.name.empty()) {
            ++i;  // a lone '=' or quote: skip it
            continue;
        }
        tag.attributes.push_back(std::move(attribute));
    }
    pos = i + 1;
    return true;
}

void AppendDecoded(const std::string& text, std::size_t begin, std::size_t end, std::string& out) {
    static const struct {
        const char* entity;
        char value;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
    for (std::size_t i = begin; i < end; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
        if (c == '&') {
            bool decoded = false;
            for (const auto& e : kEntities) {
                const std::size_t len = std::strlen(e.entity);
                if (i + len <= end && text.compare(i, len, e.entity) == 0) {
                    out += e.value;
                    i += len - 1;
                    decoded = true;
                    break;
                }
            }
            if (decoded) continue;
        }
        out += c;
    }
}

class TreeBuilder {
public:
    explicit TreeBuilder(MarkupNode& root) { stack_.push_back(&root); }

    void Text(const std::string& source, std::size_t begin, std::size_t end) {
        if (begin >= end) return;
        MarkupNode& parent = *stack_.back();
        if (parent.children.empty() || parent.children.back().kind != MarkupNode::Kind::Text) {
            MarkupNode node;
            node.kind = MarkupNode::Kind::Text;
            parent.children.push_back(std::move(node));
        }
        AppendDecoded(source, begin, end, parent.children.back().text);
    }

    void Open(Tag& tag, const TagInfo& info) {
        // A new row or cell ends the open cell (and row) of the same table.
        if (tag.name == "tr") CloseTableParts(true);
        if (tag.name == "td") CloseTableParts(false);
        if (!info.empty && static_cast<int>(stack_.size()) > kMaxMarkupDepth) return;
        MarkupNode node;
        node.name = std::move(tag.name);
        node.attributes = std::move(tag.attributes);
        MarkupNode& parent = *stack_.back();
        parent.children.push_back(std::move(node));
        if (!info.empty) stack_.push_back(&parent.children.back());
    }

    void Close(const std::string& name) {
        for (std::size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i]->name == name) {
                stack_.resize(i);
                return;
            }
            // A closing tag never reaches out of the table it is in.
            if (stack_[i]->name == "table" && name != "table") return;
        }
    }

private:
    void CloseTableParts(bool row) {
        for (std::size_t i = stack_.size(); i-- > 1;) {
            const std::string& name = stack_[i]->name;
            if (name == "table") return;
            if (name == "td" || (row && name == "tr")) {
                stack_.resize(i);
                if (!row || name == "tr") return;
            }
        }
    }

    // Children vectors only grow at their end, and only the innermost open element receives
    // children, so the pointers into them stay valid.
    std::vector<MarkupNode*> stack_;
};

}  // namespace

const std::string* MarkupNode::Attribute(const char* attributeName) const {
    for (const MarkupAttribute& attribute : attributes) {
        if (attribute.name == attributeName) return &attribute.value;
    }
    return nullptr;
}

bool IsKnownMarkupTag(const std::string& name) { return FindTag(name) != nullptr; }

std::string EscapeMarkupText(const std::string& gbk) {
    std::string out;
    out.reserve(gbk.size());
    for (char c : gbk) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += c; break;
        }
    }
    return out;
}

MarkupNode ParseMarkup(const std::string& gbk) {
    MarkupNode root;
    TreeBuilder builder(root);
    std::size_t textStart = 0;
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        if (gbk[pos] != '<') {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        Tag tag;
        if (!ReadTag(gbk, end, tag)) {
            ++pos;  // not a tag: the '<' stays text
            continue;
        }
        builder.Text(gbk, textStart, pos);
        if (const TagInfo* info = FindTag(tag.name)) {
            if (!tag.closing) {
                builder.Open(tag, *info);
            } else if (!info->empty) {
                builder.Close(tag.name);
            }
        }
        pos = textStart = end;
    }
    builder.Text(gbk, textStart, gbk.size());
    return root;
}

bool ParseMarkupColour(const std::string& value, std::uint32_t* colour) {
    auto rgb = [](unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); };
    if (!value.empty() && value[0] == '#') {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            c = Lower(c);
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        unsigned digits[6];
        const std::size_t count = value.size() - 1;
        if (count != 6 && count != 3) return false;
        for (std::size_t i = 0; i < count; ++i) {
            const int d = hex(value[i + 1]);
            if (d < 0) return false;
            digits[i] = static_cast<unsigned>(d);
        }
        if (count == 3) {
            *colour = rgb(digits[0] * 17, digits[1] * 17, digits[2] * 17);
        } else {
            *colour = rgb(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
        }
        return true;
    }
    static const struct {
        const char* name;
        std::uint32_t r, g, b;
    } kNames[] = {
        {"black", 0, 0, 0},       {"white", 255, 255, 255}, {"red", 255, 0, 0},       {"green", 0, 128, 0},
        {"blue", 0, 0, 255},      {"gray", 128, 128, 128},  {"grey", 128, 128, 128},  {"silver", 192, 192, 192},
        {"yellow", 255, 255, 0},  {"cyan", 0, 255, 255},    {"aqua", 0, 255, 255},    {"magenta", 255, 0, 255},
        {"fuchsia", 255, 0, 255}, {"maroon", 128, 0, 0},    {"navy", 0, 0, 128},      {"olive", 128, 128, 0},
        {"purple", 128, 0, 128},  {"teal", 0, 128, 128},    {"lime", 0, 255, 0},      {"orange", 255, 165, 0},
        {"darkgreen", 0, 100, 0}, {"brown", 165, 42, 42},   {"pink", 255, 192, 203},
    };
    std::string name;
    for (char c : value) name += Lower(c);
    for (const auto& entry : kNames) {
        if (name == entry.name) {
            *colour = rgb(entry.r, entry.g, entry.b);
            return true;
        }
    }
    return false;
}

}  // namespace rilo
