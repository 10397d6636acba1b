// Marks of the program's start, for bench/start/startup.sh --trace: debug strings, which cost
// next to nothing unless a debugger or Wine's debugstr channel reads them.
#pragma once

#include <windows.h>

namespace rilo {

inline void MarkStart(const char* phase) {
    char line[96] = "rilo start: ";
    lstrcpynA(line + 12, phase, sizeof line - 12);
    OutputDebugStringA(line);
}

}  // namespace rilo
