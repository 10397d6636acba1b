#include "ui/Menu_win.h"

#include <commctrl.h>

#include "ui/Window_win.h"

namespace rilo {

MenuHandle LoadMenuResource(int menuId) {
    return MenuHandle(::LoadMenuW(ResourceModule(), MAKEINTRESOURCEW(menuId)));
}

namespace {
bool IsSeparator(HMENU menu, int position) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE;
    return ::GetMenuItemInfoW(menu, position, TRUE, &item) && (item.fType & MFT_SEPARATOR);
}
}  // namespace

void RemoveMenuCommands(HMENU menu, const std::vector<int>& ids) {
    for (int position = ::GetMenuItemCount(menu) - 1; position >= 0; --position) {
        if (HMENU sub = ::GetSubMenu(menu, position)) {
            RemoveMenuCommands(sub, ids);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, position);
        for (int wanted : ids) {
            if (id == static_cast<UINT>(wanted)) {
                ::DeleteMenu(menu, position, MF_BYPOSITION);
                break;
            }
        }
    }
    // From the end, so that a removal leaves the positions still to look at as they were.
    for (int position = ::GetMenuItemCount(menu) - 1; position >= 0; --position) {
        if (!IsSeparator(menu, position)) continue;
        const bool last = position == ::GetMenuItemCount(menu) - 1;
        if (position == 0 || last || IsSeparator(menu, position - 1)) ::DeleteMenu(menu, position, MF_BYPOSITION);
    }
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

POINT ContextMenuPoint(HWND window, LPARAM lParam) {
    if (lParam != -1) return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    POINT at{4, 4};
    wchar_t kind[32] = L"";
    ::GetClassNameW(window, kind, 32);
    if (lstrcmpiW(kind, WC_LISTVIEWW) == 0) {
        const int row = static_cast<int>(::SendMessageW(window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        RECT r{LVIR_LABEL, 0, 0, 0};
        if (row >= 0 && ::SendMessageW(window, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r))) {
            at = POINT{r.left + 4, r.bottom};
        }
    }
    ::ClientToScreen(window, &at);
    return at;
}

}  // namespace rilo
