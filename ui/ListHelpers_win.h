// Combo boxes and list boxes filled from and read back as GBK texts.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace rilo {

// Each function works on a combo box (drop-down list or drop-down) and on a single-selection
// list box alike: the messages follow the window's class, so a list box never receives combo
// messages it would silently ignore. Any other window fails every call (-1, false, empty).
// Selecting from code sends no selection-change notification.

int AddListItem(HWND box, const std::string& gbk, LPARAM data = 0);  // its index (sorted boxes sort)
// Empties the box, then adds the texts in order, each with its position as its data.
void FillList(HWND box, const std::vector<std::string>& gbk);
void ClearList(HWND box);
int ListItemCount(HWND box);
std::string ListItemText(HWND box, int index);
LPARAM ListItemData(HWND box, int index);  // -1 when there is no such item

bool SelectListItem(HWND box, int index);  // -1 clears the selection
// The first item with this data / exactly this text; when there is none the selection is
// cleared and the answer is false.
bool SelectListData(HWND box, LPARAM data);
bool SelectListText(HWND box, const std::string& gbk);

int SelectedListItem(HWND box);  // -1 for none
LPARAM SelectedListData(HWND box);  // -1 for none
std::string SelectedListText(HWND box);  // empty for none

}  // namespace rilo
