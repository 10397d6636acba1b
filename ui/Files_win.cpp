#include "ui/Files_win.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "ui/WideText_win.h"

namespace rilo {

bool FileIsReadable(const std::wstring& path) {
    if (path.empty()) return false;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool FileFailure(std::string* error, const char* what) {
    const std::wstring reason = LastErrorText();
    if (error) *error = std::string(what) + ": " + Gbk(reason);
    return false;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes, std::string* error) {
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return FileFailure(error, "无法建立文件");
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
        FileFailure(error, "无法写入文件");
        CloseHandle(handle);
        return false;
    }
    if (!CloseHandle(handle)) return FileFailure(error, "无法写入文件");
    return true;
}

bool ReplaceFileWith(const std::wstring& from, const std::wstring& to, std::string* error) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    return FileFailure(error, "无法替换文件");
}

bool SaveWholeFile(const std::wstring& path, const std::string& bytes, std::string* error) {
    const std::wstring scratch = path + L".new";
    if (WriteWholeFile(scratch, bytes, error) && ReplaceFileWith(scratch, path, error)) return true;
    DeleteFileW(scratch.c_str());
    return false;
}

}  // namespace rilo
