// The hidden window that owns the main dialog: an owned window gets no taskbar button, so
// the program is reached through the tray or the taskbar clock only.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#include "ui/Window_win.h"

namespace rilo {

// The registered message another process (the installer, the uninstaller) posts to the host
// frame to have the program end cleanly, as its quit command does but without asking.
constexpr wchar_t kQuitRequestMessageName[] = L"RiloCalendarQuitRequest";

class CHostFrame : public CWindow {
public:
    // A popup that is never shown, carrying the program's icon (resource 128). nullptr on failure.
    HWND Create();
    void OnQuitRequest(std::function<void()> quit) { quit_ = std::move(quit); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT quitRequest_ = 0;
    std::function<void()> quit_;
};

}  // namespace rilo
