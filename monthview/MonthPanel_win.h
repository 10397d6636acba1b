// The month grid panel of the main window: child dialog 147 over the main window's placeholder.
// It draws MonthCells into a memory bitmap and turns clicks, lists and buttons into calls on
// MonthViewState.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "monthview/BackgroundPicture_win.h"
#include "monthview/MonthModel.h"
#include "ui/IconButton_win.h"
#include "render/HtmlStatic_win.h"
#include "render/HtmlTooltip_win.h"
#include "ui/Dialog_win.h"
#include "store/RecordsListener.h"
#include "store/Settings.h"
#include "ui/Gdi_win.h"
#include "ui/SkinBitmap_win.h"
#include "ui/Wheel.h"

namespace rilo {

class CMonthAccessible;

class CMonthPanel : public CDialog, public SettingsListener, public RecordsListener {
public:
    // `programDirectory` ends with a backslash; the built-in pictures lie under its "skin\".
    CMonthPanel(HWND parent, std::wstring programDirectory);
    ~CMonthPanel() override;

    // Creates the panel as a visible child over `rect` (parent client coordinates).
    HWND Create(const RECT& rect);
    // Today is the clock's date again (a new day, a new clock date): the view jumps there and
    // the today line is made for it.
    void RefreshToday();
    // The grid's days and marks drawn again; the today line has its own refresh.
    void RedrawGrid() { Redraw(); }
    // Grid lines, the selected day's colour and the picture as stored by anyone.
    void OnSettingsChanged(const SettingsRecord& before, const SettingsRecord& after) override;
    // Festivals and reminders as stored by anyone: the grid and the today line show them.
    void OnRecordsChanged(RecordKind kind) override;

    // Composes the whole panel into `dc`, which holds a bitmap of the client size. The paint
    // handler draws through a memory bitmap with this; tests draw into their own.
    void Draw(HDC dc);
    // Told of every text Draw puts into a box: the box and the rectangle the text needs there
    // (measured in the same context, font and format); tests look for cut texts with it.
    using TextProbe = std::function<void(const std::wstring& text, const RECT& box, const RECT& needed)>;
    void SetTextProbe(TextProbe probe) { probe_ = std::move(probe); }

    const MonthViewState& State() const { return state_; }
    // The grid in 96-DPI units: the client size unscaled; Draw scales it onto the pixels.
    MonthGeometry Geometry() const;
    // The DPI the panel draws at and the place it takes then (parent client coordinates):
    // fonts made again, children placed again.
    void SetDpi(UINT dpi, const RECT& rect);
    UINT Dpi() const { return dpi_; }
    // The same grid in the window's pixels, for everything that meets the pointer or the screen
    // (clicks, menus, tooltips, screen readers): cell 0..41's rectangle, and the day under
    // client pixel (x, y) (0 for none).
    RECT CellPixels(int cell) const;
    int DayAtPixel(int x, int y) const;
    // The tooltip's mark-up for a pointer at client pixel (x, y): the day's information, or empty.
    std::string TooltipTextAt(int x, int y) const;
    CHtmlTooltip& Tooltip() { return tooltip_; }
    std::wstring TodayLineText() const { return todayLine_; }
    const std::wstring& PicturePath() const { return background_.Path(); }
    bool HasPicture() const { return background_.HasBitmap(); }

    // Who opens the almanac panel for a day of the grid (the main window, which keeps one
    // dialog open at a time); without one the grid opens none.
    using AlmanacOpener = std::function<void(int year, int month, int day)>;
    void SetAlmanacOpener(AlmanacOpener opener) { almanacOpener_ = std::move(opener); }
    // The almanac panel for `day` of the viewed month: a double click on it, its context menu.
    void OpenAlmanac(int day);

    // The picture menu's commands; public so that the main window's tests can drive them.
    void TogglePicture();
    void UseBuiltInPicture(int command);
    void ApplyPicturePath(const std::wstring& path);

    // Where a key-chosen day's tooltip shows and its keyboard menu opens: the middle of the
    // selected day's cell, in client pixels.
    POINT SelectedDayPoint() const;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // True when the change of `before` into `after` shows in the panel's picture or grid.
    static bool ShownDifferently(const SettingsRecord& before, const SettingsRecord& after);
    void Layout();
    void MakeDpiFonts();
    void SelectLists();
    void Redraw();
    void Paint();
    void OnLeftButton(int x, int y);
    void ShowPictureMenu(int x, int y);
    std::wstring AlmanacMenuText() const;  // 「查看黄历 (5月1日)」 for the menu's day
    void ChoosePictureFile();
    void CreateTooltip();
    void OnTooltipText(HtmlTooltipNotify* notify);
    void PutText(HDC dc, const std::string& text, const GridRect& rect, UINT format, COLORREF colour) const;

    // The line below the grid made again for today from the stored records.
    void RefreshTodayLine();
    void SetTodayLineMarkup(const std::string& markup);

    std::wstring programDirectory_;
    MonthViewState state_;
    CBackgroundPicture background_;
    FontHandle smallFont_;  // 9 pt: weekday header, words in the cells
    FontHandle numberFont_;
    FontHandle lineFont_;  // 7 pt: the today line, at the DPI
    FontHandle tipFont_;   // 9 pt at the DPI: the tooltip draws in its own window
    FontHandle listFont_;  // the lists' font after a change of DPI
    UINT dpi_ = 96;
    KeyedBitmap festivalMark_, reminderMark_;
    CIconButton prevYear_, prevMonth_, today_, nextMonth_, nextYear_;
    CHtmlTooltip tooltip_;  // owned popup: shows DayInfoText of the day under the pointer
    std::wstring todayLine_;
    CHtmlStatic todayLineControl_;  // draws the today line's mark-up
    AlmanacOpener almanacOpener_;
    int menuDay_ = 0;  // the day under the pointer when the context menu opened, 0 for none

    // The keyboard, the wheel and screen readers (MonthPanelKeys_win.cpp): true, with the
    // dialog procedure's answer, when the message was theirs.
    bool HandleInput(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* answer);
    bool OnKey(WPARAM key);
    void OnWheel(int delta, bool years);
    // After a key moved the selection: lists, grid, readers and the day's tip follow.
    void AfterKeyMove();
    // Screen readers told that the selected day moved.
    void NotifySelection();
    void ShowDayMenu();
    // A reader still holding the accessible object finds it disconnected.
    void DropAccessible();
    // Tab's way into the grid: an empty tab stop after the bar's controls that hands the focus to
    // the grid, or on from it when Shift+Tab came from the grid.
    class CGridTabStop : public CSubclass {
    protected:
        LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    };
    CGridTabStop gridTabStop_;
    WheelNotches wheel_;
    POINT keyTipCursor_{-1, -1};  // the pointer when a key showed the tip; a move away hides it
    CMonthAccessible* accessible_ = nullptr;  // one reference, made when a reader first asks
    TextProbe probe_;
};

}  // namespace rilo
