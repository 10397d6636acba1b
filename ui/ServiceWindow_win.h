// What a service of the windows' thread is made of: a message-only window of its own for its
// timers and its workers' results, and the windows it tells of its changes.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

namespace rilo {

// A message-only window of class `className` (registered on first use) with `procedure`.
inline HWND MakeServiceWindow(const wchar_t* className, WNDPROC procedure) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);  // fails harmlessly when the class is there from an earlier start
    return CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

// The windows a service tells of its changes: each is sent its own message, in the order they
// began to watch. A window unwatches before it goes.
class WindowWatchers {
public:
    void Watch(HWND window, UINT message) {
        Unwatch(window);
        watchers_.emplace_back(window, message);
    }
    void Unwatch(HWND window) {
        for (auto it = watchers_.begin(); it != watchers_.end();) {
            it = it->first == window ? watchers_.erase(it) : it + 1;
        }
    }
    // From a copy: a window told may unwatch (or go) while the others are told.
    void Tell() const {
        const auto watchers = watchers_;
        for (const auto& w : watchers) SendMessageW(w.first, w.second, 0, 0);
    }

private:
    std::vector<std::pair<HWND, UINT>> watchers_;
};

}  // namespace rilo
