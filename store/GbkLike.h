// LIKE for GBK texts. SQLite's own LIKE reads its arguments as UTF-8, and GBK byte pairs read
// that way both miss ("国" is not found in "中国") and match what they should not ("西" is found
// in "美国"). This one steps over GBK characters and keeps SQLite's other rules: "%" any run,
// "_" one character, an optional escape character, ASCII letters without regard to case.
#pragma once

#include <string>

struct sqlite3;

namespace rilo {

// True when `text` matches `pattern`. `escape` is empty or one character; a pattern ending in
// the escape character matches nothing.
bool GbkLike(const std::string& pattern, const std::string& text, const std::string& escape = {});

// `text` with "%", "_" and `escape` (one byte) escaped, character by character, so that as a
// pattern it matches only itself. Take an escape below 0x40: a byte that can be a GBK trail byte
// ("\\" is one) would be read as the second half of a stray lead byte before it.
std::string GbkLikeLiteral(const std::string& text, char escape);

// Makes LIKE (with and without ESCAPE) on `db` use GbkLike. False when SQLite refuses.
bool UseGbkLike(sqlite3* db);

}  // namespace rilo
