// rilocal.exe: wide text to a console, in colour unless NO_COLOR is set, UTF-8 bytes when
// redirected to a file or pipe.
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

bool WriteWide(HANDLE h, const std::string& utf8) {
    if (utf8.empty()) return true;
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
    DWORD written = 0;
    return WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

// The console's attributes for one of the core's colour sequences ("7", "31", "0", ...):
// reverse video swaps the colours the console had, a colour replaces its foreground.
WORD AttributesFor(const std::string& codes, WORD current, WORD normal) {
    WORD a = current;
    std::size_t at = 0;
    while (at <= codes.size()) {
        std::size_t end = codes.find(';', at);
        if (end == std::string::npos) end = codes.size();
        const std::string code = codes.substr(at, end - at);
        const WORD foreground = code == "31"   ? FOREGROUND_RED
                                : code == "32" ? FOREGROUND_GREEN
                                : code == "35" ? FOREGROUND_RED | FOREGROUND_BLUE
                                               : 0;
        if (code.empty() || code == "0") {
            a = normal;
        } else if (code == "7") {
            a = static_cast<WORD>((a & 0xFF00) | ((a & 0x0F) << 4) | ((a & 0xF0) >> 4));
        } else if (foreground != 0) {
            a = static_cast<WORD>((a & ~0x0F) | foreground | FOREGROUND_INTENSITY);
        }
        at = end + 1;
    }
    return a;
}

// Escape sequences reach only a console that processes them (Windows 10 on); the attributes
// work on every console, so the core's sequences become attribute changes between the texts.
bool WriteConsoleText(HANDLE h, const std::string& utf8) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    const bool attributes = GetConsoleScreenBufferInfo(h, &info) != 0;
    const WORD normal = attributes ? info.wAttributes : 0;
    WORD current = normal;
    bool ok = true;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t escape = utf8.find("\x1b[", at);
        ok = WriteWide(h, utf8.substr(at, escape == std::string::npos ? std::string::npos : escape - at)) && ok;
        if (escape == std::string::npos) break;
        const std::size_t end = utf8.find('m', escape);
        if (end == std::string::npos) {
            ok = WriteWide(h, utf8.substr(escape)) && ok;
            break;
        }
        current = AttributesFor(utf8.substr(escape + 2, end - escape - 2), current, normal);
        if (attributes) SetConsoleTextAttribute(h, current);
        at = end + 1;
    }
    if (attributes) SetConsoleTextAttribute(h, normal);
    return ok;
}

bool IsConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

bool Write(DWORD which, const std::string& utf8) {
    if (utf8.empty()) return true;
    HANDLE h = GetStdHandle(which);
    if (IsConsole(which)) return WriteConsoleText(h, utf8);
    DWORD written = 0;
    return WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) &&
           written == utf8.size();
}

// NO_COLOR counts when it is set to anything but the empty string.
bool NoColor() {
    wchar_t value[2];
    const DWORD n = GetEnvironmentVariableW(L"NO_COLOR", value, 2);
    return n > 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));

    rilo::CliOptions options;
    SYSTEMTIME now;
    GetLocalTime(&now);
    options.today = {now.wYear, now.wMonth, now.wDay};
    options.version = RILO_PROGRAM_VERSION;
    options.color = IsConsole(STD_OUTPUT_HANDLE) && !NoColor();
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

    options.write = [](const std::string& text) { return Write(STD_OUTPUT_HANDLE, text); };

    const rilo::CliResult result = rilo::RunRilocal(args, options);
    Write(STD_ERROR_HANDLE, result.err);
    if (!Write(STD_OUTPUT_HANDLE, result.out)) return 1;
    return result.exitCode;
}
