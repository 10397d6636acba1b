// Drives a modal dialog from inside its own modal loop: a thread timer looks for the dialog
// with the given title among this thread's windows and hands it to the test's steps, which
// end the dialog themselves. Bounded: after `limitMs` without the dialog the steps never run.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace rilo::test {

class ModalDriver {
public:
    ModalDriver(std::wstring title, std::function<void(HWND dialog)> steps, UINT limitMs = 5000);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool Ran() const { return ran_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    void Look();

    std::wstring title_;
    std::function<void(HWND)> steps_;
    UINT_PTR timer_ = 0;
    DWORD deadline_ = 0;
    bool ran_ = false;
};

// Runs the thread's messages until `done` holds or `limitMs` has passed; false then.
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 3000);

// A click on a dialog's button as the user makes it: BN_CLICKED reaches the dialog.
void Click(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);

}  // namespace rilo::test
