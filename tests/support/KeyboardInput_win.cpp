#include "tests/support/KeyboardInput_win.h"

namespace rilo::test {

namespace {
bool g_menuSeen = false;
}

HeldKeys::HeldKeys(bool control, bool shift) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = control ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { SetKeyboardState(saved_); }

MenuWatch::MenuWatch() {
    g_menuSeen = false;
    timer_ = SetTimer(nullptr, 0, 100, Tick);
}

MenuWatch::~MenuWatch() { KillTimer(nullptr, timer_); }

bool MenuWatch::Seen() const { return g_menuSeen; }

bool MenuWatch::WaitSeen(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    MSG msg;
    while (!g_menuSeen && static_cast<LONG>(end - GetTickCount()) > 0) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    return g_menuSeen;
}

void CALLBACK MenuWatch::Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu && IsWindowVisible(menu)) {
        g_menuSeen = true;
        EndMenu();
    }
}

}  // namespace rilo::test
