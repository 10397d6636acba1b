// Keys as a test sends them: Ctrl and Shift held for the messages sent meanwhile, and pop-up menus
// seen and closed from inside their own loop.
#pragma once

#include <windows.h>

namespace rilo::test {

// Holds Ctrl and Shift as asked, in this thread's key state, while it lives.
class HeldKeys {
public:
    HeldKeys(bool control, bool shift);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

// While it lives, a thread timer closes any pop-up menu that shows; Seen() says whether one did.
class MenuWatch {
public:
    MenuWatch();
    ~MenuWatch();
    MenuWatch(const MenuWatch&) = delete;
    MenuWatch& operator=(const MenuWatch&) = delete;

    bool Seen() const;
    // Handles this thread's messages until a menu was seen or `ms` passed (a posted
    // WM_CONTEXTMENU comes this way).
    bool WaitSeen(DWORD ms);

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR timer_ = 0;
};

}  // namespace rilo::test
