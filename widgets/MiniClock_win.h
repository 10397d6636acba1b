// The mini clock: a shaped desktop window whose look is a skin picture, an analogue face with
// drawn hands or a digital face filled from a digit strip. Geometry lives in MiniClock.h.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "store/Settings.h"
#include "ui/Gdi_win.h"
#include "ui/SkinBitmap_win.h"
#include "ui/Window_win.h"
#include "widgets/DesktopWidget_win.h"
#include "widgets/MiniClock.h"

namespace rilo {

constexpr UINT_PTR kMiniClockTimer = 1;

// What the clock needs from the program around it.
struct MiniClockEnvironment {
    std::wstring programDirectory;  // ends with a backslash; skins are under "skin\"
    std::wstring profilePath;       // the application profile (INI file) holding "ClockPos"
    LayeredAttributesCall layered = nullptr;  // null where the system lacks layered windows
    std::function<void()> showMainWindow;     // the menu's "显示日历主界面"
};

class CMiniClockWnd : public CWindow, public SettingsListener {
public:
    // Takes the hand colours from the settings record.
    explicit CMiniClockWnd(MiniClockEnvironment environment);
    ~CMiniClockWnd() override;

    // Looks up s_clockskin; 1 when the skin exists and its file can be read.
    int LoadClockSkin();
    // The same for skin `skinId`, which becomes s_clockskin only when it loads.
    int LoadClockSkin(std::int32_t skinId);
    // Hand colours and transparency as stored by anyone.
    void OnSettingsChanged(const SettingsRecord& before, const SettingsRecord& after) override;
    // Creates the hidden window at the skin's size and position; 0 when the skin cannot be read.
    int CreateMiniClock(HWND owner = nullptr);
    // 0 without the layered-window call; levels outside 0 ... 9 count as 0.
    int SetClockTransparency(int level);
    // Command 36000 + position.
    void ChangeSkin(int position);

    // The analogue face with its hands at the given time, into `target` at (0, 0).
    void DrawAnalogue(HDC target, int hour, int minute, int second);
    // The six digits and two colons of the last tick, into `target` at the digit box.
    void DrawDigits(HDC target);
    void SetDigits(int hour, int minute, int second) { digits_ = DigitsOfTime(hour, minute, second); }

    // Fills the clock's pop-up of the menu resource: transparency, skins, the stay check.
    void AdjustContextMenu(HMENU popup) const;

    int Kind() const { return kind_; }
    const std::wstring& SkinPath() const { return skinPath_; }
    bool HasDigitBox() const { return hasDigitBox_; }
    POINT DigitBox() const { return digitBox_; }
    SIZE FaceSize() const { return faceSize_; }  // the picture's own size; the window's is scaled
    // The DPI the clock is drawn at: window, region and hands scaled from the face's pixels;
    // `suggested` (WM_DPICHANGED's rectangle) gives the corner, or null for the present one.
    void SetDpi(UINT dpi, const RECT* suggested);
    UINT Dpi() const { return dpi_; }
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    // Writes "ClockPos" with the place the window has now.
    void StorePosition();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildClockRegion(HDC dc);
    void LoadCleanFace();
    void OnTimer();
    void OnCommand(int id);
    void ShowContextMenu(POINT client);
    void ChooseHandColour(std::int32_t& setting, COLORREF& colour);
    void RestorePosition();

    MiniClockEnvironment environment_;
    int kind_ = kAnalogueSkin;
    std::wstring skinPath_;
    SkinBitmap face_;       // the working picture the hands are drawn on
    SkinBitmap cleanFace_;  // kept selected in cleanDC_
    MemoryDC cleanDC_;
    SelectGuard cleanSelection_{nullptr, nullptr};
    SkinBitmap strip_;
    SIZE faceSize_{0, 0};
    UINT dpi_ = 96;
    bool hasDigitBox_ = false;
    POINT digitBox_{0, 0};
    ClockDigits digits_{};
    int lastSecond_ = -1;
    COLORREF secondColour_;
    COLORREF minuteColour_;
    COLORREF hourColour_;
    bool alwaysOnTop_ = true;
};

}  // namespace rilo
