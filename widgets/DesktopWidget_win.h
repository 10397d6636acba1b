// The Win32 side of what the desktop widgets share: layered transparency and the placement kept
// in the application profile.
#pragma once

#include <windows.h>

#include <string>

#include "widgets/DesktopWidget.h"

namespace rilo {

using LayeredAttributesCall = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Makes `window` layered with colour key `key` and the alpha of `level`; 0 without the call.
int SetWidgetTransparency(HWND window, LayeredAttributesCall layered, COLORREF key, int level);

// The "透明度" sub-menu: "0%" ... "90%" with ids firstId + 0 ... 9, the current level checked.
HMENU TransparencyMenu(int firstId, int currentLevel);

// The profile string under section "RiloCalendar"; false when it is missing or not all eight
// fields are read.
bool ReadProfilePosition(const std::wstring& profilePath, const wchar_t* key, WindowPositionFields* fields);
// Writes the window's placement with `showCommand` in place of its own.
void WriteProfilePosition(HWND window, const std::wstring& profilePath, const wchar_t* key, unsigned showCommand);

}  // namespace rilo
