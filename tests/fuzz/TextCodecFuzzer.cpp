// The encodings at the program's edges on any bytes: GBK out is well-formed UTF-8, text that
// converts without a replacement comes back byte for byte, and a cut to a byte limit keeps all
// it can without splitting a character.

#include "base/TextCodec.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rilo::fuzz::FuzzInput input(data, size);
    const std::size_t limit = input.Byte();
    const std::string bytes = input.Rest();

    const std::string utf8 = rilo::GbkToUtf8(bytes);
    FUZZ_CHECK(rilo::fuzz::IsUtf8(utf8));
    const std::u16string wide = rilo::GbkToUtf16(bytes);
    if (wide.find(u'\uFFFD') == std::u16string::npos) {
        FUZZ_CHECK(rilo::Utf8ToGbk(utf8) == bytes);
        FUZZ_CHECK(rilo::Utf16ToGbk(wide) == bytes);
    }
    // The same bytes read as UTF-8 (the command line's and the files' encoding).
    FUZZ_CHECK(rilo::fuzz::IsUtf8(rilo::GbkToUtf8(rilo::Utf8ToGbk(bytes))));

    const std::string cut = rilo::TruncateGbk(bytes, limit);
    FUZZ_CHECK(cut.size() <= limit && bytes.compare(0, cut.size(), cut) == 0);
    FUZZ_CHECK(cut.size() + 1 >= limit || cut.size() == bytes.size());  // no room left unused
    // Of text without broken characters, the cut reads as the start of the whole.
    if (wide.find(u'\uFFFD') == std::u16string::npos) {
        const std::u16string cutWide = rilo::GbkToUtf16(cut);
        FUZZ_CHECK(wide.compare(0, cutWide.size(), cutWide) == 0);
    }
    return 0;
}
