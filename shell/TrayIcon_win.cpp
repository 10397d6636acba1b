#include "shell/TrayIcon_win.h"

#include <shellapi.h>

#include "notes/NoteDialog_win.h"
#include "notes/Notes.h"
#include "resources/resource.h"
#include "shell/ShellRules.h"
#include "ui/Menu_win.h"
#include "ui/SystemActions_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {

namespace {

constexpr int kNoteSubMenuPosition = TRAY_NOTEMENU_POSITION;  // right after "新建便签"

}  // namespace

namespace {

NOTIFYICONDATAW IconData(HWND window, HICON icon, const std::wstring& tip) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = window;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = icon;
    lstrcpynW(data.szTip, tip.c_str(), ARRAYSIZE(data.szTip));
    return data;
}

}  // namespace

void CTrayIcon::Add(HWND window, HICON icon, const std::wstring& tip) {
    NOTIFYICONDATAW data = IconData(window, icon, tip);
    CurrentSystemActions().NotifyIcon(NIM_ADD, &data);
    added_ = true;
}

void CTrayIcon::Modify(HWND window, HICON icon, const std::wstring& tip) {
    if (!added_) return;
    NOTIFYICONDATAW data = IconData(window, icon, tip);
    CurrentSystemActions().NotifyIcon(NIM_MODIFY, &data);
}

void CTrayIcon::Remove(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = window;
    data.uID = kTrayIconId;
    CurrentSystemActions().NotifyIcon(NIM_DELETE, &data);
    added_ = false;
}

void CTrayIcon::ShowMenu(HWND window) {
    POINT at{};
    GetCursorPos(&at);
    ForceForeground(window);
    TrackResourcePopup(window, IDR_POPUPS, POPUP_TRAY, at, [this](HMENU tray) {
        HMENU notes = CreatePopupMenu();
        noteMenuMap_.clear();
        if (Notes().Empty()) {
            AppendMenuW(notes, MF_STRING | MF_DISABLED | MF_GRAYED, ID_TRAY_NOTE_NONE, Wide("无").c_str());
        } else {
            int i = 0;
            for (const auto& entry : Notes()) {
                const UINT flags = MF_STRING | (entry.second->window ? MF_CHECKED : 0);
                AppendMenuW(notes, flags, ID_TRAY_NOTE_FIRST + i, Wide(entry.second->title).c_str());
                noteMenuMap_[i + 1] = entry.first;
                ++i;
            }
        }
        // Inserted into the tray pop-up, the note list goes with it.
        InsertMenuW(tray, kNoteSubMenuPosition, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(notes),
                    Wide("显示便签").c_str());
        RemoveMenuCommands(tray, hiddenCommands_);
    });
}

void CTrayIcon::ChooseNoteItem(int id, const std::wstring& programDirectory) {
    const int position = NoteItemPosition(id);
    if (position == 0) return;
    auto it = noteMenuMap_.find(position);
    if (it == noteMenuMap_.end() || !Notes().Find(it->second)) return;
    ToggleNoteWindow(it->second, NoteWindowEnvironment{programDirectory});
}

void CTrayIcon::OnCallback(HWND window, WPARAM wParam, LPARAM lParam) {
    if (wParam != kTrayIconId) return;
    if (lParam == WM_LBUTTONDBLCLK && open_) open_();
    if (lParam == WM_RBUTTONDOWN) ShowMenu(window);
}

}  // namespace rilo
