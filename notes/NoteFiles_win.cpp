#include "notes/NoteFiles_win.h"

#include <windows.h>

#include "ui/Files_win.h"

namespace rilo {
namespace fs = std::filesystem;

bool WindowsNoteFileSystem::MakeDirectory(const fs::path& directory, std::string* error) {
    const DWORD attributes = GetFileAttributesW(directory.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    if (CreateDirectoryW(directory.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
    return FileFailure(error, "无法建立目录");
}

bool WindowsNoteFileSystem::WriteWhole(const fs::path& file, const std::string& bytes, std::string* error) {
    return WriteWholeFile(file.wstring(), bytes, error);
}

bool WindowsNoteFileSystem::Replace(const fs::path& from, const fs::path& to, std::string* error) {
    return ReplaceFileWith(from.wstring(), to.wstring(), error);
}

void WindowsNoteFileSystem::Remove(const fs::path& file) { DeleteFileW(file.c_str()); }

ReadOutcome WindowsNoteFileSystem::ReadWhole(const fs::path& file, std::string* bytes, std::string* error) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ReadOutcome::kMissing;
        FileFailure(error, "无法打开文件");
        return ReadOutcome::kFailed;
    }
    bytes->clear();
    char buffer[64 * 1024];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ReadFile(handle, buffer, sizeof buffer, &read, nullptr) != FALSE) && read > 0) {
        bytes->append(buffer, read);
    }
    if (!ok) FileFailure(error, "无法读出文件");
    CloseHandle(handle);
    return ok ? ReadOutcome::kRead : ReadOutcome::kFailed;
}

NoteFileSystem& SystemNoteFiles() {
    static WindowsNoteFileSystem files;
    return files;
}

}  // namespace rilo
