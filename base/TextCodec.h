// GBK (code page 936) is the program's text encoding; these convert at the edges.
#pragma once

#include <cstddef>
#include <string>

namespace rilo {

// Invalid input bytes become U+FFFD ("?" when encoding to GBK); nothing is dropped silently.
std::string GbkToUtf8(const std::string& gbk);
std::string Utf8ToGbk(const std::string& utf8);
std::u16string GbkToUtf16(const std::string& gbk);
std::string Utf16ToGbk(const std::u16string& text);

// Length of the longest prefix of `text` that fits `maxBytes` without splitting a
// double-byte character.
std::size_t GbkPrefixLength(const std::string& text, std::size_t maxBytes);
std::string TruncateGbk(const std::string& text, std::size_t maxBytes);

}  // namespace rilo
