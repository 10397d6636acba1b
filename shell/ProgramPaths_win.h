// Where the program lives and what it found there: the executable, its directory and profile,
// the profile's addresses, and the layered-window call of the loaded user32.
#pragma once

#include <windows.h>

#include <string>

#include "shell/ShellRules.h"
#include "widgets/DesktopWidget_win.h"

namespace rilo {

// The executable's full path.
std::wstring ExecutablePath();
// The directory of the executable, with its final backslash; found once.
const std::wstring& ProgramDirectory();
// The application profile beside the executable.
std::wstring ProfilePath();
// SetLayeredWindowAttributes of the loaded user32, or null where the system lacks it.
LayeredAttributesCall LayeredWindowCall();
// The two addresses from the profile beside the executable; empty when it names none.
ShellAddresses ReadShellAddresses(const std::wstring& profilePath);

}  // namespace rilo
