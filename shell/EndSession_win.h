// The end of the user's session (log off, restart, shut down): what is typed into a note and
// where the widgets stand are kept before the system ends the program.
#pragma once

#include <windows.h>

namespace rilo {

class CDeskCalendarWnd;
class CMiniClockWnd;

// The main window's widgets; either may be missing.
struct SessionWidgets {
    CDeskCalendarWnd* deskCalendar = nullptr;
    CMiniClockWnd* miniClock = nullptr;
};

// Saves every note of this thread being edited and stores the widgets' places. While the saves
// run the session's end waits, with its reason on `window`. False when a note could not be
// saved (it has said why); the session may end all the same.
bool SaveBeforeSessionEnds(HWND window, const SessionWidgets& widgets);

}  // namespace rilo
