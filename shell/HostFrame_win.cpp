#include "shell/HostFrame_win.h"

#include "resources/resource.h"

namespace rilo {

HWND CHostFrame::Create() {
    static const wchar_t kClass[] = L"RiloCalendarHostFrame";
    HICON icon = static_cast<HICON>(LoadImageW(ResourceModule(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                               0, 0, LR_DEFAULTSIZE | LR_SHARED));
    if (!RegisterWindowClass(kClass, 0, nullptr, nullptr, icon)) return nullptr;
    quitRequest_ = RegisterWindowMessageW(kQuitRequestMessageName);
    return CreateWindowObject(kClass, L"RiloCalendar", WS_POPUP, 0, 0, 0, 0, 0, nullptr);
}

LRESULT CHostFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (quitRequest_ != 0 && message == quitRequest_) {
        if (quit_) quit_();
        return 0;
    }
    return CWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace rilo
