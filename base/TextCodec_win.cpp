// GBK <-> UTF-16 with the system's own code page 936 tables.
#include <windows.h>

#include "base/TextCodec.h"

namespace rilo {

std::u16string GbkToUtf16(const std::string& gbk) {
    // A lead byte cut off at the end reads as U+FFFD, as in the other direction of the build.
    std::size_t i = 0;
    bool cutLead = false;
    while (i < gbk.size()) {
        const unsigned char b = static_cast<unsigned char>(gbk[i]);
        const bool lead = b >= 0x81 && b <= 0xFE;
        if (lead && i + 1 == gbk.size()) cutLead = true;
        i += lead ? 2 : 1;
    }
    const int len = static_cast<int>(gbk.size()) - (cutLead ? 1 : 0);
    std::u16string out;
    if (len > 0) {
        const int n = MultiByteToWideChar(936, 0, gbk.data(), len, nullptr, 0);
        out.assign(static_cast<std::size_t>(n), u'\0');
        MultiByteToWideChar(936, 0, gbk.data(), len, reinterpret_cast<wchar_t*>(&out[0]), n);
    }
    if (cutLead) out += u'\uFFFD';
    return out;
}

std::string Utf16ToGbk(const std::u16string& text) {
    if (text.empty()) return {};
    const wchar_t* src = reinterpret_cast<const wchar_t*>(text.data());
    const int len = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(936, 0, src, len, nullptr, 0, "?", nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(936, 0, src, len, &out[0], n, "?", nullptr);
    return out;
}

}  // namespace rilo
