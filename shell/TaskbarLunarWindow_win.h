// "任务栏农历窗": where the taskbar has no classic clock (Windows 11), a small window of the
// program's own, a child of the taskbar that holds the notification area, showing the lunar line
// beside that area. It follows the taskbar's size, edge and monitor through a WinEvent hook on
// the taskbar process's location changes, hides while the taskbar is auto-hidden or an
// application is full-screen, and draws only its text: the window's region is the glyphs, so the
// taskbar shows around them. Clicks are posted to the main window, whose loop answers them.
// Where the system cannot draw a child of another process's window (Wine), a top-level window
// of ours is kept over the same place instead.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "shell/TaskbarText.h"

namespace rilo {

struct DockedLook {
    bool themeColours = true;          // s_traydefaultcolor: the taskbar's own text colour
    COLORREF lunarColour = RGB(0, 0, 0);  // s_traydatecolor otherwise
    COLORREF timeColour = RGB(0, 0, 0);   // s_traytimecolor
    bool use12Hour = false;
};

// The taskbar's text colour: black on a light taskbar (SystemUsesLightTheme 1 under
// HKCU\...\Themes\Personalize), white on a dark one and where the value is missing.
COLORREF TaskbarTextColour();
// Whether the system clock is switched off (Windows 11's ShowSystrayDateTimeValueName 0), so
// the docked window shows the time too.
bool SystemClockHidden();

// The window lives on a thread of its own with its own message loop: a child of another
// process's window shares its input queue with that window's thread, so the taskbar must never
// wait on the program's UI thread (busy with the store, a sync's reload or a long paint). The
// UI thread talks to it only through the lock-guarded texts and look and posted messages; the
// window posts its clicks. The object is used from the UI thread only.
class CTaskbarLunarWindow {
public:
    CTaskbarLunarWindow();
    ~CTaskbarLunarWindow();
    CTaskbarLunarWindow(const CTaskbarLunarWindow&) = delete;
    CTaskbarLunarWindow& operator=(const CTaskbarLunarWindow&) = delete;

    // Docks in `taskbar`, whose "TrayNotifyWnd" it sits beside; clicks go to `mainWindow` as the
    // hooked clock's notifications. False when the window cannot be made there.
    bool Dock(HWND taskbar, HWND mainWindow);
    // Ends the window and its thread.
    void Undock();
    // False once the window went, also by itself with the taskbar.
    bool Docked() const { return Hwnd() != nullptr; }
    HWND Hwnd() const;
    HWND Taskbar() const { return taskbar_; }
    // True when the window is a top-level one kept over the taskbar instead of its child.
    bool Overlay() const;
    // The window's thread while docked, 0 otherwise.
    DWORD ThreadId() const { return threadId_; }
    // The height (lfHeight) of the lines' font, made for the taskbar's DPI at the last placing;
    // 0 before the first.
    LONG FontHeight() const;

    // The lunar line (GBK, the window's text too) and the tip (GBK, several lines).
    void SetTexts(const std::string& lunar, const std::string& tip);
    void SetLook(const DockedLook& look);
    void SetShowTime(bool show);
    // Places (or hides) the window from the taskbar's present shape.
    void Place();

    struct Shared;

private:
    void Post(UINT message);

    std::shared_ptr<Shared> shared_;
    HWND taskbar_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
};

}  // namespace rilo
