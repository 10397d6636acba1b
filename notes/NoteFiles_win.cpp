#include "notes/NoteFiles_win.h"

#include <windows.h>

#include <algorithm>

#include "ui/WideText_win.h"

namespace rilo {
namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, const char* what) {
    const std::wstring reason = LastErrorText();
    if (error) *error = std::string(what) + ": " + Gbk(reason);
    return false;
}

}  // namespace

bool WindowsNoteFileSystem::MakeDirectory(const fs::path& directory, std::string* error) {
    const DWORD attributes = GetFileAttributesW(directory.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    if (CreateDirectoryW(directory.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
    return Fail(error, "无法建立目录");
}

bool WindowsNoteFileSystem::WriteWhole(const fs::path& file, const std::string& bytes, std::string* error) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Fail(error, "无法建立文件");
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        ok = WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    ok = ok && FlushFileBuffers(handle);
    if (!ok) {
        Fail(error, "无法写入文件");
        CloseHandle(handle);
        return false;
    }
    if (!CloseHandle(handle)) return Fail(error, "无法写入文件");
    return true;
}

bool WindowsNoteFileSystem::Replace(const fs::path& from, const fs::path& to, std::string* error) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    return Fail(error, "无法替换文件");
}

void WindowsNoteFileSystem::Remove(const fs::path& file) { DeleteFileW(file.c_str()); }

bool WindowsNoteFileSystem::ReadWhole(const fs::path& file, std::string* bytes) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bytes->clear();
    char buffer[64 * 1024];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ReadFile(handle, buffer, sizeof buffer, &read, nullptr) != FALSE) && read > 0) {
        bytes->append(buffer, read);
    }
    CloseHandle(handle);
    return ok;
}

NoteFileSystem& SystemNoteFiles() {
    static WindowsNoteFileSystem files;
    return files;
}

}  // namespace rilo
