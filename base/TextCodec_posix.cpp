// GBK <-> UTF-16 through iconv, which names the Windows code page "CP936".
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "base/TextCodec.h"

namespace rilo {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; an unconvertible unit is replaced and skipped.
    std::vector<char> Run(const char* in, std::size_t inBytes, std::size_t unitBytes,
                          const char* replacement, std::size_t replacementBytes) {
        std::vector<char> out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        char* src = const_cast<char*>(in);
        std::size_t left = inBytes;
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t rc = iconv(cd_, &src, &left, &dst, &room);
            out.insert(out.end(), buffer, dst);
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                out.insert(out.end(), replacement, replacement + replacementBytes);
                const std::size_t skip = left < unitBytes ? left : unitBytes;
                src += skip;
                left -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::u16string GbkToUtf16(const std::string& gbk) {
    static const char16_t kReplacement = u'\uFFFD';
    Converter conv("UTF-16LE", "CP936");
    const std::vector<char> bytes = conv.Run(gbk.data(), gbk.size(), 1,
                                             reinterpret_cast<const char*>(&kReplacement), 2);
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return out;
}

std::string Utf16ToGbk(const std::u16string& text) {
    std::vector<char> le(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        le[2 * i] = static_cast<char>(text[i] & 0xFF);
        le[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    Converter conv("CP936", "UTF-16LE");
    const std::vector<char> bytes = conv.Run(le.data(), le.size(), 2, "?", 1);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace rilo
