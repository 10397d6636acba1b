// The hidden window that owns the main dialog: an owned window gets no taskbar button, so
// the program is reached through the tray or the taskbar clock only.
#pragma once

#include <windows.h>

#include "ui/Window_win.h"

namespace rilo {

class CHostFrame : public CWindow {
public:
    // A popup that is never shown, carrying the program's icon (resource 128). nullptr on failure.
    HWND Create();
};

}  // namespace rilo
