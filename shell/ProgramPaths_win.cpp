#include "shell/ProgramPaths_win.h"

#include "ui/WideText_win.h"

namespace rilo {

std::wstring ExecutablePath() {
    // Paths past MAX_PATH are real (a deep user folder): grow until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return L"";
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

const std::wstring& ProgramDirectory() {
    static const std::wstring directory = ProgramDirectoryOf(ExecutablePath());
    return directory;
}

std::wstring ProfilePath() { return ProfilePathOf(ExecutablePath()); }

LayeredAttributesCall LayeredWindowCall() {
    // Looked up in the user32 already loaded, never loaded for it.
    static const LayeredAttributesCall call = [] {
        HMODULE user32 = GetModuleHandleW(L"USER32.DLL");
        return user32 ? reinterpret_cast<LayeredAttributesCall>(reinterpret_cast<void*>(
                            GetProcAddress(user32, "SetLayeredWindowAttributes")))
                      : nullptr;
    }();
    return call;
}

ShellAddresses ReadShellAddresses(const std::wstring& profilePath) {
    auto read = [&](const wchar_t* key) {
        wchar_t value[1024] = {};
        GetPrivateProfileStringW(kProfileSection, key, L"", value, ARRAYSIZE(value), profilePath.c_str());
        return Gbk(value);
    };
    return ShellAddresses{read(kProfileHomePage), read(kProfileFeedbackMail)};
}

}  // namespace rilo
