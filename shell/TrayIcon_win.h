// The program's icon in the notification area: added and removed, its callback, and the tray
// pop-up menu with the list of notes inserted.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rilo {

constexpr UINT kTrayCallbackMessage = 1224;
constexpr UINT kTrayIconId = 128;

class CTrayIcon {
public:
    // `open` answers a double click on the icon.
    explicit CTrayIcon(std::function<void()> open) : open_(std::move(open)) {}

    // The icon of `window`, whose callback messages it receives, with its tip (at most 127
    // characters are kept).
    void Add(HWND window, HICON icon, const std::wstring& tip);
    // A new picture and tip for the icon added.
    void Modify(HWND window, HICON icon, const std::wstring& tip);
    void Remove(HWND window);
    bool Added() const { return added_; }
    // The tray pop-up at the pointer, owned by `window`; the taskbar clock opens it too.
    void ShowMenu(HWND window);
    // A note item of the last menu shows or hides that note.
    void ChooseNoteItem(int id, const std::wstring& programDirectory);
    // Commands the tray pop-up leaves out (those whose address the profile does not give).
    void HideCommands(std::vector<int> ids) { hiddenCommands_ = std::move(ids); }
    // The icon's callback message (kTrayCallbackMessage) sent to `window`.
    void OnCallback(HWND window, WPARAM wParam, LPARAM lParam);

private:
    std::function<void()> open_;
    bool added_ = false;
    std::map<int, std::int32_t> noteMenuMap_;
    std::vector<int> hiddenCommands_;  // menu position -> note id
};

}  // namespace rilo
