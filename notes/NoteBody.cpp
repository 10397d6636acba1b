#include "notes/NoteBody.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/TextCodec.h"
#include "notes/Notes.h"

namespace rilo {
namespace fs = std::filesystem;

namespace {
void Tell(std::string* error, const std::string& text) {
    if (error) *error = text;
}
std::string SystemText(const std::error_code& ec) { return Utf8ToGbk(ec.message()); }
}  // namespace

bool StdNoteFileSystem::MakeDirectory(const fs::path& directory, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(directory, ec)) return true;
    if (fs::create_directories(directory, ec) || fs::is_directory(directory)) return true;
    Tell(error, "无法建立目录: " + SystemText(ec));
    return false;
}

bool StdNoteFileSystem::WriteWhole(const fs::path& file, const std::string& bytes, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Tell(error, "无法建立文件");
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
        Tell(error, "无法写入文件");
        return false;
    }
    return true;
}

bool StdNoteFileSystem::Replace(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    Tell(error, "无法替换文件: " + SystemText(ec));
    return false;
}

void StdNoteFileSystem::Remove(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

ReadOutcome StdNoteFileSystem::ReadWhole(const fs::path& file, std::string* bytes, std::string* error) {
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) return ReadOutcome::kMissing;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Tell(error, "无法打开文件");
        return ReadOutcome::kFailed;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Tell(error, "无法读出文件");
        return ReadOutcome::kFailed;
    }
    return ReadOutcome::kRead;
}

fs::path NoteBodyScratchPath(const fs::path& body) {
    fs::path scratch = body;
    scratch += ".new";
    return scratch;
}

bool SaveNoteBody(NoteFileSystem& files, const fs::path& programDirectory, const std::string& fileName,
                  const std::string& rtf, std::string* error) {
    const fs::path body = NoteBodyPath(programDirectory, fileName);
    if (body.empty()) {
        Tell(error, "便签文件名不正确");
        return false;
    }
    if (!files.MakeDirectory(NoteBodyDirectory(programDirectory), error)) return false;
    const fs::path scratch = NoteBodyScratchPath(body);
    // A scratch file left half written is never the body: it is removed on every failure.
    if (!files.WriteWhole(scratch, rtf, error) || !files.Replace(scratch, body, error)) {
        files.Remove(scratch);
        return false;
    }
    return true;
}

bool IsWholeRtf(const std::string& text) {
    if (text.compare(0, 5, "{\\rtf") != 0) return false;
    // The control ends its stream with the closing brace, sometimes followed by a line end
    // or a zero byte.
    std::size_t end = text.find_last_not_of(std::string("\r\n\0 ", 4));
    if (end == std::string::npos || text[end] != '}') return false;
    int depth = 0;
    for (std::size_t i = 0; i <= end; ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i;  // an escaped brace or backslash is text
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0 && i != end) return false;
            if (depth < 0) return false;
        }
    }
    return depth == 0;
}

}  // namespace rilo
