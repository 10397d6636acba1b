// RiloHook64.exe: the host of the hook library in the shell's bitness (see HookHost.h).
#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "hook/HookHost.h"
#include "hook/RiloHook.h"

namespace {

// Kernel and user handles alike carry 32 significant bits and widen with their sign.
template <typename Handle>
Handle FromValue(std::uint32_t value) {
    return reinterpret_cast<Handle>(static_cast<INT_PTR>(static_cast<std::int32_t>(value)));
}

// Exactly `count` unsigned decimal numbers separated by blanks.
bool ReadNumbers(const wchar_t* text, std::uint32_t* out, int count) {
    int found = 0;
    while (text && *text) {
        while (*text == L' ' || *text == L'\t') ++text;
        if (!*text) break;
        if (*text < L'0' || *text > L'9' || found == count) return false;
        wchar_t* end = nullptr;
        const unsigned long long value = std::wcstoull(text, &end, 10);
        if (value > 0xFFFFFFFFull || (*end && *end != L' ' && *end != L'\t')) return false;
        out[found++] = static_cast<std::uint32_t>(value);
        text = end;
    }
    return found == count;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    const wchar_t* arguments = commandLine ? commandLine : L"";
    while (*arguments == L' ') ++arguments;
    if (std::wcsncmp(arguments, rilohook::kHostUnhookOption, std::wcslen(rilohook::kHostUnhookOption)) == 0)
        return Rilo_UnHook() == 1 ? rilohook::kHostGaveBack : rilohook::kHostStillHooked;

    std::uint32_t values[rilohook::kHostArguments] = {};
    if (!ReadNumbers(arguments, values, rilohook::kHostArguments)) return rilohook::kHostBadArguments;
    const HWND mainWindow = FromValue<HWND>(values[0]);
    const HWND clock = FromValue<HWND>(values[1]);
    const HANDLE program = FromValue<HANDLE>(values[2]);
    const HANDLE ready = FromValue<HANDLE>(values[3]);
    const HANDLE stop = FromValue<HANDLE>(values[4]);

    if (Rilo_Hook(mainWindow, clock) != 1) return rilohook::kHostNotHooked;
    SetEvent(ready);
    // Bad handles end the wait at once, and the clock is given back as for a stop.
    const HANDLE waits[] = {stop, program};
    WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    return Rilo_UnHook() == 1 ? rilohook::kHostGaveBack : rilohook::kHostStillHooked;
}
