// The taskbar clock hook library: the program hands it the clock window and what to show.
#pragma once

#include <windows.h>

#ifdef RILOHOOK_BUILDING
#define RILOHOOK_API extern "C"
#else
#define RILOHOOK_API extern "C" __declspec(dllimport)
#endif

// 1 when the clock is now drawn by the library; 0 without a clock window or when the hook or the
// procedure replacement fails (the shell then keeps its own clock).
RILOHOOK_API int __cdecl Rilo_Hook(HWND mainWindow, HWND clockWindow);
// 1 when the clock's own procedure is back (or was never replaced).
RILOHOOK_API int __cdecl Rilo_UnHook(void);
RILOHOOK_API void __cdecl Rilo_SetColor(unsigned long dateMode, int useThemeColor, unsigned long timeColor,
                                       unsigned long weekColor, unsigned long dateColor);
// GBK text; at most 19 bytes are kept, cut before a double-byte character that would not fit.
RILOHOOK_API void __cdecl Rilo_SetLunarString(const char* text);
RILOHOOK_API void __cdecl Rilo_SetTime12(int use12Hour);

// Message the clock sends the main window: lParam kClockDoubleClick or kClockRightButton.
constexpr UINT kClockNotifyMessage = 3024;
constexpr LPARAM kClockDoubleClick = 163;
constexpr LPARAM kClockRightButton = 164;
