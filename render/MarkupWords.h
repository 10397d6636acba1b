// The words a mark-up text shows, as plain text: what a reader of the today line sees.
#pragma once

#include <string>

namespace rilo {

// GBK in and out. A line break per "br" and per table row, a rule as a dashed line, entities
// decoded, other tags left out; no line break at the end.
std::string MarkupWords(const std::string& gbk);

}  // namespace rilo
