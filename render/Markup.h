// The small HTML-like mark-up the program writes its rich texts in, parsed into a tree.
//
// Texts are GBK. The parser never fails: a '<' that starts no tag is text, unknown tags are
// dropped with their content kept, stray closing tags are ignored and open elements close at the
// end. Nesting deeper than kMaxMarkupDepth is flattened, so later recursion stays bounded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rilo {

constexpr int kMaxMarkupDepth = 32;

struct MarkupAttribute {
    std::string name;  // lower case
    std::string value;  // quotes removed
};

struct MarkupNode {
    enum class Kind { Text, Element };
    Kind kind = Kind::Element;
    std::string name;  // element: lower-case tag name; the root has an empty name
    std::vector<MarkupAttribute> attributes;
    std::string text;  // text node: the GBK text, entities decoded
    std::vector<MarkupNode> children;

    // The value of an attribute (name in lower case), or nullptr when absent.
    const std::string* Attribute(const char* attributeName) const;
};

// The tags the renderer knows; anything else is skipped.
bool IsKnownMarkupTag(const std::string& name);

MarkupNode ParseMarkup(const std::string& gbk);

// A user's text (a festival name, a reminder subject) as mark-up that shows it as it is: '<', '>'
// and '&' become entities. GBK trail bytes never take these values, so bytes are replaced as found.
std::string EscapeMarkupText(const std::string& gbk);

// A colour given as a name ("red", "gray", ...) or as "#RRGGBB" (also "#RGB"), as a Windows
// colour value 0x00BBGGRR. False for anything else; `colour` is then untouched.
bool ParseMarkupColour(const std::string& value, std::uint32_t* colour);

}  // namespace rilo
