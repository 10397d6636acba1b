// The desktop calendar: a rounded, gradient-filled window showing the DeskCalendar mark-up through
// the HTML drawer, topmost and draggable or embedded in the desktop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "reminders/Reminders.h"
#include "render/HtmlDrawer_win.h"
#include "store/RecordsListener.h"
#include "store/Settings.h"
#include "ui/Gdi_win.h"
#include "ui/Wheel.h"
#include "ui/Window_win.h"
#include "widgets/DeskCalendar.h"
#include "widgets/DesktopWidget_win.h"

namespace rilo {

constexpr UINT_PTR kDeskDateTimer = 5000;
constexpr UINT kDeskLinkMessage = 0x8100;
constexpr UINT kDeskHoverMessage = 1225;
// 4024: redraw from what the collections hold (the calendar also redraws on its own when
// festivals or reminders are stored).
constexpr UINT kDeskRedrawMessage = WM_USER + 3000;
constexpr int kDeskMargin = 12;
constexpr int kDeskCorner = 16;

struct DeskCalendarEnvironment {
    std::wstring profilePath;                 // the application profile holding "DeskPos"
    LayeredAttributesCall layered = nullptr;  // null where the system lacks layered windows
    // Opens a reminder link's reminder; empty while the program has no reminder editor.
    std::function<void(HWND owner, const ReminderRecord& reminder)> editReminder;
};

class CDeskCalendarWnd : public CWindow, public SettingsListener, public RecordsListener {
public:
    // Today and the shown day from the current clock; skin s_deskskin; on top unless
    // s_dateindesktop.
    explicit CDeskCalendarWnd(DeskCalendarEnvironment environment);
    ~CDeskCalendarWnd() override;

    // The hidden window at its stored place, with transparency, timer and stay style applied.
    bool Create();
    // Null brush or a zero size leaves the frame out.
    void SetFrame(COLORREF colour, int width, int height);

    // Nothing while hidden; otherwise composes the text again (laying it out only when it
    // changed) and draws on the window's device context.
    void RedrawDeskCalendar();
    // The tray command: clears hidden and shows the window again.
    void ShowAgain();
    // Paints `dc` with the picture of the current layout (laid out first if there is none),
    // giving the window its size and region and showing it when its size changed.
    void Draw(HDC dc);
    // The picture of the current layout, into `target` at (0, 0), unclipped.
    void Compose(HDC target);

    int SetDeskTransparency(int level);
    // Writes "DeskPos" with the place and show state the window has now.
    void StorePosition();
    // Skin and transparency as stored by anyone.
    void OnSettingsChanged(const SettingsRecord& before, const SettingsRecord& after) override;
    // Festivals and reminders as stored by anyone.
    void OnRecordsChanged(RecordKind kind) override;
    void ApplyDeskSkin(int number);
    void StayOnTop();
    void EmbedInDesktop();
    // The date check of the timer: a new local day moves today and redraws.
    void CheckDate();
    // The words of what it shows, its name for screen readers.
    std::wstring SpokenText() const;
    // What a left click at a client point (pixels) does before any move starts: a link's action.
    bool ClickAt(POINT client);
    // The DPI the calendar is drawn at: laid out again in 96-DPI units, scaled.
    void SetDpi(UINT dpi);
    UINT Dpi() const { return dpi_; }

    // Fills the calendar's pop-up of the menu resource: transparency, skins, the stay checks.
    void AdjustContextMenu(HMENU popup) const;

    const DeskCalendarView& View() const { return view_; }
    bool Hidden() const { return hidden_; }
    bool OnTop() const { return onTop_; }
    SIZE TextSize() const { return textSize_; }
    // The last laid-out text, in 96-DPI units; its boxes are relative to the text's corner at (12, 12).
    const Layout& CurrentLayout() const { return drawer_.CurrentLayout(); }
    COLORREF BackgroundColour(int which) const { return colours_[which]; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The text of the view as the collections hold it now; laid out again only when it changed.
    void Refresh();
    void LayOut(std::string markup);
    // Background and picture made again where their size, colours, text or frame changed.
    void PreparePicture();
    void FillGradient(HDC dc, int width, int height) const;
    void OnLink(const char* target);
    void OnCommand(int id);
    // The stay style alone, without storing it.
    void Place(bool onTop);
    // Stores one changed setting through the settings' door.
    void StoreSetting(std::int32_t SettingsRecord::*field, std::int32_t value);
    void ShowContextMenu(POINT client);
    void RestorePosition();

    DeskCalendarEnvironment environment_;
    DeskCalendarView view_;
    bool onTop_ = true;
    bool hidden_ = false;
    COLORREF colours_[3] = {};
    BrushHandle frameBrush_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    CHtmlDrawer drawer_;
    FontHandle bodyFont_;
    UINT dpi_ = 96;
    SIZE textSize_{0, 0};  // 96-DPI units
    // windowSize_ and regionSize_ are pixels.
    SIZE windowSize_{0, 0};
    SIZE regionSize_{0, 0};  // the size the window's region was last made for
    RegionHandle region_;
    // A paint only copies the picture; what it is made of is kept until it changes.
    std::string markup_;        // the laid-out text
    BitmapHandle background_;   // the gradient, windowSize_ large
    bool backgroundStale_ = true;
    BitmapHandle picture_;      // background, text and frame
    bool pictureStale_ = true;
    WheelNotches wheel_;
};

}  // namespace rilo
