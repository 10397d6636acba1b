#include "tests/support/ModalDriver_win.h"

#include <gtest/gtest.h>

#include <map>

namespace rilo::test {

namespace {
std::map<UINT_PTR, ModalDriver*>& Drivers() {
    static std::map<UINT_PTR, ModalDriver*> drivers;
    return drivers;
}

struct Search {
    const std::wstring* title;
    HWND found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    if (IsWindowVisible(window) && *search->title == text) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

ModalDriver::ModalDriver(std::wstring title, std::function<void(HWND)> steps, UINT limitMs)
    : title_(std::move(title)), steps_(std::move(steps)), deadline_(GetTickCount() + limitMs) {
    timer_ = SetTimer(nullptr, 0, 20, Tick);
    Drivers()[timer_] = this;
}

ModalDriver::~ModalDriver() {
    if (timer_) {
        KillTimer(nullptr, timer_);
        Drivers().erase(timer_);
    }
}

void CALLBACK ModalDriver::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = Drivers().find(id);
    if (it != Drivers().end()) it->second->Look();
}

void ModalDriver::Look() {
    Search search{&title_, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchTitle, reinterpret_cast<LPARAM>(&search));
    if (!search.found && static_cast<LONG>(GetTickCount() - deadline_) < 0) return;
    KillTimer(nullptr, timer_);
    Drivers().erase(timer_);
    timer_ = 0;
    if (search.found) {
        ran_ = true;
        steps_(search.found);
        // Steps cut short by a failed assertion leave their dialog up, and its modal loop would
        // wait for a user forever: the test has failed already, so the dialog ends here.
        if (::testing::Test::HasFailure() && IsWindow(search.found)) ::EndDialog(search.found, IDABORT);
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD limitMs) {
    const DWORD deadline = GetTickCount() + limitMs;
    while (!done()) {
        if (static_cast<LONG>(GetTickCount() - deadline) >= 0) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

}  // namespace rilo::test
