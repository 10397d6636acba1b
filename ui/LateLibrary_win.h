// Functions of system libraries that the first screen does not need, loaded on their first call:
// under Wine every library imported at load time adds to the start (the common dialogs and the
// sound library with what they pull in take about a tenth of it).
#pragma once

#include <windows.h>

namespace rilo {

// The function `name` of `library`, or null where it cannot be had. The library is loaded on the
// first call and stays for the run.
template <typename Function>
Function LateFunction(const wchar_t* library, const char* name) {
    HMODULE module = ::GetModuleHandleW(library);
    if (!module) module = ::LoadLibraryW(library);
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace rilo
