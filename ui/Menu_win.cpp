#include "ui/Menu_win.h"

#include "ui/Window_win.h"

namespace rilo {

MenuHandle LoadMenuResource(int menuId) {
    return MenuHandle(::LoadMenuW(ResourceModule(), MAKEINTRESOURCEW(menuId)));
}

bool TrackResourcePopup(HWND owner, int menuId, int position, POINT at, const std::function<void(HMENU)>& adjust) {
    MenuHandle root = LoadMenuResource(menuId);
    HMENU popup = root ? ::GetSubMenu(root.get(), position) : nullptr;
    if (!popup) return false;
    if (adjust) adjust(popup);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    // A menu shown for a window that is not in front closes only after the owner gets a message.
    ::PostMessageW(owner, WM_NULL, 0, 0);
    return true;
}

}  // namespace rilo
