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

// True when every character of `text` has a GBK form, so that storing it loses nothing. Text
// typed into a window is UTF-16; one with a character GBK lacks (an emoji, a Korean syllable)
// is refused with a message instead of being stored with a "?" in its place.
bool IsGbkRepresentable(const std::u16string& text);

// Length of the longest prefix of `text` that fits `maxBytes` without splitting a
// double-byte character.
std::size_t GbkPrefixLength(const std::string& text, std::size_t maxBytes);
std::string TruncateGbk(const std::string& text, std::size_t maxBytes);

// `text` without the spaces and tabs around it (neither byte is ever part of a GBK character).
std::string TrimSpaces(const std::string& text);

}  // namespace rilo
