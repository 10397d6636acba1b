// rilocal.exe: wide text to a console, UTF-8 bytes when redirected to a file or pipe.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/Rilocal.h"
#include "sync/WinHttpTransport_win.h"

namespace {

std::string WideToUtf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    return out;
}

bool Write(DWORD which, const std::string& utf8) {
    if (utf8.empty()) return true;
    HANDLE h = GetStdHandle(which);
    DWORD mode = 0;
    if (GetConsoleMode(h, &mode)) {
        const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        std::wstring wide(n, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
        DWORD written = 0;
        return WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }
    DWORD written = 0;
    return WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) &&
           written == utf8.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));

    rilo::CliOptions options;
    SYSTEMTIME now;
    GetLocalTime(&now);
    options.today = {now.wYear, now.wMonth, now.wDay};
    wchar_t exe[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        options.holidayFile = std::filesystem::path(exe).parent_path() / L"holidays.txt";
    }

    options.transport = [](const rilo::HttpCredentials& credentials, long seconds) {
        rilo::HttpTimeouts timeouts;
        timeouts.connectSeconds = seconds;
        timeouts.stallSeconds = seconds;
        return rilo::MakeWinHttpTransport(credentials, timeouts);
    };

    const rilo::CliResult result = rilo::RunRilocal(args, options);
    Write(STD_ERROR_HANDLE, result.err);
    if (!Write(STD_OUTPUT_HANDLE, result.out)) return 1;
    return result.exitCode;
}
