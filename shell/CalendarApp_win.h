// The life of the process: refuse a second copy, open and load the data, run the main window's
// modal loop (the program's only message loop), then shut down in order.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "shell/ShellRules.h"
#include "ui/Gdiplus_win.h"
#include "widgets/DesktopWidget_win.h"

namespace rilo {

// The executable's full path.
std::wstring ExecutablePath();
// The directory of the executable, with its final backslash; set at start.
const std::wstring& ProgramDirectory();
// The application profile beside the executable.
std::wstring ProfilePath();
// SetLayeredWindowAttributes of the loaded user32, or null where the system lacks it.
LayeredAttributesCall LayeredWindowCall();
// The two addresses from the profile beside the executable; empty when it names none.
ShellAddresses ReadShellAddresses(const std::wstring& profilePath);
// The path as SQLite wants it.
std::string Utf8Path(const std::wstring& path);

class CCalendarApp {
public:
    // Everything up to the end of the modal loop; false, as the loop has ended by then.
    bool InitInstance();
    // The shutdown steps; a refused second copy runs none of them.
    int ExitInstance();
    int Run() {
        InitInstance();
        return ExitInstance();
    }

private:
    bool secondCopy_ = false;
    bool socketsStarted_ = false;
    std::optional<GdiplusSession> gdiplus_;  // the month view's background pictures
    HANDLE mutex_ = nullptr;  // lives as long as the process
};

}  // namespace rilo
