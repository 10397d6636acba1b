// "黄历": the whole almanac of one day, opened for the grid's day (its context menu, a double
// click) or for today (the tray menu); buttons step a day back or on, or go to today.
#pragma once

#include <windows.h>

#include <string>

#include "ui/BrushCache_win.h"
#include "ui/Dialog_win.h"
#include "ui/Dpi_win.h"
#include "ui/Gdi_win.h"
#include "ui/IconButton_win.h"

namespace rilo {

// The panel's rows, in the order of the almanac's lines; 交节 shows "无" on a day without a term.
constexpr int kAlmanacRows = 14;

// Every size of the panel, in 96-DPI units (scaled to the window's DPI), in one place.
struct AlmanacPanelSizes {
    int margin = 10;
    int headerHeight = 52;   // the blue band with the day's number and its two date lines
    int numberWidth = 56;    // the day's number at the band's left
    int nameWidth = 44;      // the row names' column
    int textWidth = 480;     // the texts' column; long texts wrap
    int lineHeight = 16;     // one line of the 9 pt rows, the least a row takes
    int padding = 3;         // inside a row, left of its text and above and below it
    int activityLines = 6;   // 宜 and 忌 keep room for the longest lists (about 200 characters), so the buttons stay put
    int buttonWidth = 72;
    int buttonHeight = 24;
    int buttonGap = 8;
    int dateTop = 8;         // the date lines' tops in the band, and the first one's height
    int lunarTop = 30;
    int dateHeight = 20;
};
constexpr AlmanacPanelSizes kAlmanacSizes{};

class CAlmanacDialog : public CDialog {
public:
    CAlmanacDialog(int year, int month, int day, HWND parent = nullptr);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    UINT Dpi() const { return dpi_; }
    // Shows the day (kept within 1900-01-31 ... 2100-12-31) and lays the panel out for it.
    void ShowDay(int year, int month, int day);

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    INT_PTR OnCtlColor(HDC dc, HWND control, UINT message) override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void MakeFonts();
    void ApplyFonts();
    void OnDpiChanged(UINT dpi, LPARAM suggested);
    void Layout();
    void Paint();
    int TextHeight(const std::wstring& text, int width, HFONT font) const;

    int year_, month_, day_;
    bool weekend_ = false;
    UINT dpi_ = kBaseDpi;
    // Made for the window's DPI.
    FontHandle rowFont_;     // 宋体 9 pt, as the grid's words
    FontHandle titleFont_;   // 宋体 12 pt, the date line
    FontHandle numberFont_;  // the grid's day-number face, 15 pt
    CIconButton previous_, today_, next_;
    CBrushCache brushes_;
    RECT header_{}, table_{};
};

// Runs the panel modally for the day, owned by `owner`.
void ShowAlmanacDialog(HWND owner, int year, int month, int day);
// The same for the local clock's today.
void ShowTodayAlmanac(HWND owner);

}  // namespace rilo
