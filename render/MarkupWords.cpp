#include "render/MarkupWords.h"

#include "render/Markup.h"

namespace rilo {
namespace {

void AppendWords(const MarkupNode& node, std::string& out) {
    if (node.kind == MarkupNode::Kind::Text) {
        out += node.text;
        return;
    }
    if (node.name == "br") out += "\r\n";
    if (node.name == "hr") out += "------------";
    for (const MarkupNode& child : node.children) AppendWords(child, out);
    if (node.name == "tr") out += "\r\n";
}

}  // namespace

std::string MarkupWords(const std::string& gbk) {
    std::string words;
    AppendWords(ParseMarkup(gbk), words);
    while (words.size() >= 2 && words.compare(words.size() - 2, 2, "\r\n") == 0) words.resize(words.size() - 2);
    return words;
}

}  // namespace rilo
