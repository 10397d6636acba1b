// Context menus from the program's menu resource: load, pick a pop-up by its named position,
// let the caller adjust it, track it and destroy it, in one call.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "ui/Gdi_win.h"

namespace rilo {

struct DestroyMenuHandle {
    void operator()(HMENU menu) const { ::DestroyMenu(menu); }
};
// A loaded or created menu; sub-menus inserted into it go with it.
using MenuHandle = UniqueHandle<HMENU, DestroyMenuHandle>;

// Loads menu resource `menuId` of the program's module; empty when missing.
MenuHandle LoadMenuResource(int menuId);

// Shows pop-up `position` of menu resource `menuId` at the screen point `at` for `owner`,
// after `adjust` has had its say (checks, inserted sub-menus); the menu is destroyed when it
// closes. The chosen command reaches `owner` as WM_COMMAND. False when there is no such pop-up.
// Takes the commands `ids` out of `menu` and its sub-menus, and the separators that would then
// stand first, last or twice in a row.
void RemoveMenuCommands(HMENU menu, const std::vector<int>& ids);

bool TrackResourcePopup(HWND owner, int menuId, int position, POINT at,
                        const std::function<void(HMENU popup)>& adjust = {});

// Where the context menu of WM_CONTEXTMENU for `window` belongs on the screen: the pointer's
// point of a click; from the keyboard (the menu key, Shift+F10: lParam -1) under a list view's
// focused row, or else at the window's top-left corner.
POINT ContextMenuPoint(HWND window, LPARAM lParam);

}  // namespace rilo
