// The life of the process: refuse a second copy, open and load the data, run the main window's
// modal loop (the program's only message loop), then shut down in order.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/Gdiplus_win.h"

namespace rilo {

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
    bool syncWorkerLeft_ = false;  // the sync's worker still ran when the end had waited for it
    HANDLE mutex_ = nullptr;  // lives as long as the process
};

}  // namespace rilo
