// Any bytes as a note's body file name (a damaged m_rtf) and as the text a body file streams in:
// a name that is taken names a plain file right inside the memo directory, never a device nor a
// name Windows would change, and the whole-document check never reads past the text.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "base/TextCodec.h"
#include "notes/NoteBody.h"
#include "notes/Notes.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rilo;
    fuzz::FuzzInput in(data, size);
    const std::string name = in.Text(255);
    const std::filesystem::path program = "/rilo";
    const std::filesystem::path body = NoteBodyPath(program, name);
    FUZZ_CHECK(body.empty() == !IsPlainBodyName(name));
    if (!body.empty()) {
        FUZZ_CHECK(body.parent_path() == NoteBodyDirectory(program));
        const std::string utf8 = GbkToUtf8(name);
        FUZZ_CHECK(body.filename().u8string() == utf8);
        FUZZ_CHECK(utf8 != "." && utf8 != ".." && utf8.back() != '.' && utf8.back() != ' ');
        FUZZ_CHECK(utf8.find_first_of("/\\:<>\"|?*") == std::string::npos);
        std::string stem = utf8.substr(0, utf8.find('.'));
        stem.erase(stem.find_last_not_of(' ') + 1);
        std::transform(stem.begin(), stem.end(), stem.begin(), [](char c) { return std::toupper(static_cast<unsigned char>(c)); });
        for (const char* device : {"CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT5"}) FUZZ_CHECK(stem != device);
        std::string scratch = NoteBodyScratchPath(body).filename().u8string();
        FUZZ_CHECK(scratch == utf8 + ".new");
    }
    const std::string rtf = in.Rest();
    const bool whole = IsWholeRtf(rtf);
    if (whole) FUZZ_CHECK(rtf.compare(0, 5, "{\\rtf") == 0);
    return 0;
}
