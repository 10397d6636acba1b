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

#include <string>

#include "shell/TaskbarText.h"
#include "ui/Dpi_win.h"
#include "ui/Gdi_win.h"
#include "ui/Window_win.h"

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

class CTaskbarLunarWindow : public CWindow {
public:
    CTaskbarLunarWindow() = default;
    ~CTaskbarLunarWindow() override;

    // Docks in `taskbar`, whose "TrayNotifyWnd" it sits beside; clicks go to `mainWindow` as the
    // hooked clock's notifications. False when the window cannot be made there.
    bool Dock(HWND taskbar, HWND mainWindow);
    void Undock();
    bool Docked() const { return Hwnd() != nullptr; }
    HWND Taskbar() const { return taskbar_; }
    // True when the window is a top-level one kept over the taskbar instead of its child.
    bool Overlay() const { return overlay_; }
    // The lines' font, made for the taskbar's DPI at the last placing.
    HFONT Font() const { return font_.get(); }

    // The lunar line (GBK, the window's text too) and the tip (GBK, several lines).
    void SetTexts(const std::string& lunar, const std::string& tip);
    void SetLook(const DockedLook& look);
    void SetShowTime(bool show);
    // Places (or hides) the window from the taskbar's present shape.
    void Place();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static void CALLBACK OnWinEvent(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object, LONG child, DWORD thread,
                                    DWORD time);
    void Compose();  // the picture and the region for the present size and texts
    void Unhook();
    void TrackTip();
    std::vector<std::string> Lines() const;
    bool TwoLinesFit() const;

    HWND taskbar_ = nullptr;
    HWND main_ = nullptr;
    HWND tooltip_ = nullptr;
    HWINEVENTHOOK locationHook_ = nullptr;
    HWINEVENTHOOK foregroundHook_ = nullptr;
    std::string lunar_;
    std::string tip_;
    DockedLook look_;
    bool showTime_ = false;
    bool overlay_ = false;
    bool tipShown_ = false;
    unsigned ticks_ = 0;
    int minute_ = -1;  // of the time line drawn
    UINT dpi_ = kBaseDpi;
    FontHandle font_;
    BitmapHandle picture_;
    Box placed_;
};

}  // namespace rilo
