#include "widgets/DeskCalendar_win.h"

#include <ctime>

#include "base/Clock.h"
#include "base/ProfileKeys.h"
#include "render/MarkupWords.h"
#include "resources/resource.h"
#include "store/Settings.h"
#include "ui/Dpi_win.h"
#include "ui/Fonts_win.h"
#include "ui/Menu_win.h"
#include "ui/NamedAccessible_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

constexpr wchar_t kClassName[] = L"RiloDeskCalendar";
constexpr COLORREF kTransparencyKey = RGB(1, 0, 0);
constexpr int kGradientBands = 64;

DeskDate LocalToday() {
    std::tm t{};
    if (!ToLocalTime(Now(), &t)) return DeskDate{2000, 1, 1};
    return DeskDate{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

}  // namespace

CDeskCalendarWnd::CDeskCalendarWnd(DeskCalendarEnvironment environment) : environment_(std::move(environment)) {
    view_.today = LocalToday();
    view_.shown = view_.today;
    onTop_ = Settings().s_dateindesktop == 0;
    ApplyDeskSkin(Settings().s_deskskin);
    SetFrame(::GetSysColor(COLOR_INFOTEXT), 1, 1);
    // Laid out and drawn in 96-DPI units through a scaled context.
    bodyFont_ = FontForDpi(9, Wide("宋体").c_str(), kBaseDpi);
    AddSettingsListener(this);
    AddRecordsListener(this);
}

// The window goes while the object is whole, so WM_DESTROY still stores "DeskPos".
CDeskCalendarWnd::~CDeskCalendarWnd() {
    RemoveRecordsListener(this);
    RemoveSettingsListener(this);
    DestroyWindowObject();
}

void CDeskCalendarWnd::OnRecordsChanged(RecordKind kind) {
    if (kind == RecordKind::Festivals || kind == RecordKind::Reminders || kind == RecordKind::Subscriptions) {
        RedrawDeskCalendar();
    }
}

void CDeskCalendarWnd::OnSettingsChanged(const SettingsRecord& before, const SettingsRecord& after) {
    bool redraw = false;
    if (before.s_deskskin != after.s_deskskin) {
        ApplyDeskSkin(after.s_deskskin);
        redraw = true;
    }
    if (before.s_desktransparency != after.s_desktransparency) {
        SetDeskTransparency(after.s_desktransparency);
        redraw = true;
    }
    if (redraw) RedrawDeskCalendar();
}

bool CDeskCalendarWnd::Create() {
    if (!RegisterWindowClass(kClassName, 0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr)) return false;
    // The title shows nowhere (no caption, no taskbar button); it names the window to tools.
    const std::wstring title = Wide("桌面日历");
    if (!CreateWindowObject(kClassName, title.c_str(), WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 0, 0, 100, 100,
                            nullptr)) {
        return false;
    }
    dpi_ = WindowDpi(Hwnd());
    RestorePosition();
    drawer_.SetHoverTarget(Hwnd(), kDeskHoverMessage, 0);
    drawer_.SetLinkTarget(Hwnd(), kDeskLinkMessage, 0);
    SetDeskTransparency(Settings().s_desktransparency);
    ::SetTimer(Hwnd(), kDeskDateTimer, 5000, nullptr);
    Place(onTop_);  // as stored: nothing to store
    return true;
}

void CDeskCalendarWnd::RestorePosition() {
    WindowPositionFields fields;
    if (!ReadProfilePosition(environment_.profilePath, kProfileDeskPos, &fields)) return;  // stays at (0, 0)
    // The monitor it was on, which need not be the primary one; the nearest when it is gone.
    const RECT desktop = MonitorAreaOf({fields.left, fields.top, fields.left + 100, fields.top + 50});
    const DeskPoint at =
        ClampDeskPosition(fields.left, fields.top, desktop.left, desktop.top, desktop.right, desktop.bottom);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.flags = fields.flags;
    // The window stays hidden until the main window shows it; the stored show command would
    // show it before its first layout.
    placement.showCmd = SW_HIDE;
    placement.ptMinPosition = {fields.minX, fields.minY};
    placement.ptMaxPosition = {fields.maxX, fields.maxY};
    placement.rcNormalPosition = {at.x, at.y, at.x + 100, at.y + 50};
    ::SetWindowPlacement(Hwnd(), &placement);
}

void CDeskCalendarWnd::SetFrame(COLORREF colour, int width, int height) {
    frameBrush_.reset(::CreateSolidBrush(colour));
    frameWidth_ = width;
    frameHeight_ = height;
    pictureStale_ = true;
}

void CDeskCalendarWnd::ApplyDeskSkin(int number) {
    const DeskSkin& skin = DeskSkinOf(number);
    colours_[0] = skin.begin;
    colours_[1] = skin.middle;
    colours_[2] = skin.end;
    backgroundStale_ = true;
}

int CDeskCalendarWnd::SetDeskTransparency(int level) {
    return SetWidgetTransparency(Hwnd(), environment_.layered, kTransparencyKey, level);
}

void CDeskCalendarWnd::Place(bool onTop) {
    onTop_ = onTop;
    if (onTop) {
        ::SetParent(Hwnd(), nullptr);
        ::SetWindowPos(Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    ::SetWindowPos(Hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Without a shell desktop window it stays a plain, not topmost window.
    if (HWND desktop = ::FindWindowW(L"Progman", L"Program Manager")) ::SetParent(Hwnd(), desktop);
}

void CDeskCalendarWnd::StayOnTop() {
    Place(true);
    StoreSetting(&SettingsRecord::s_dateindesktop, 0);
}

void CDeskCalendarWnd::EmbedInDesktop() {
    Place(false);
    StoreSetting(&SettingsRecord::s_dateindesktop, 1);
}

void CDeskCalendarWnd::StoreSetting(std::int32_t SettingsRecord::*field, std::int32_t value) {
    SettingsRecord next = Settings();
    next.*field = value;
    ChangeSettings(next);  // skin and transparency are taken up in OnSettingsChanged
}

void CDeskCalendarWnd::RedrawDeskCalendar() {
    if (hidden_ || !Hwnd()) return;
    Refresh();
    WindowDC dc(Hwnd());
    Draw(dc.get());
}

void CDeskCalendarWnd::ShowAgain() {
    hidden_ = false;
    RedrawDeskCalendar();
}

void CDeskCalendarWnd::Refresh() {
    std::string markup = BuildDeskCalendarText(view_);
    if (markup != markup_) LayOut(std::move(markup));
}

void CDeskCalendarWnd::LayOut(std::string markup) {
    markup_ = std::move(markup);
    MemoryDC measure = CreateMemoryDC(nullptr);
    // Laid out in 96-DPI units as at 96 DPI, so the window grows by the scale exactly.
    textSize_ = drawer_.Measure(measure.get(), markup_, 0, bodyFont_.get(), kBaseDpi);
    const SIZE size =
        ScaleSize(SIZE{textSize_.cx + 2 * kDeskMargin, textSize_.cy + 2 * kDeskMargin}, dpi_);
    if (size.cx != windowSize_.cx || size.cy != windowSize_.cy || !region_) {
        windowSize_ = size;
        const int corner = Scale(kDeskCorner, dpi_);
        region_.reset(::CreateRoundRectRgn(0, 0, windowSize_.cx + 1, windowSize_.cy + 1, corner, corner));
        backgroundStale_ = true;
    }
    pictureStale_ = true;
}

void CDeskCalendarWnd::PreparePicture() {
    if (!backgroundStale_ && !pictureStale_ && picture_) return;
    WindowDC screen(nullptr);
    MemoryDC paint = CreateMemoryDC(screen.get());
    if (backgroundStale_ || !background_) {
        background_.reset(::CreateCompatibleBitmap(screen.get(), windowSize_.cx, windowSize_.cy));
        picture_.reset(::CreateCompatibleBitmap(screen.get(), windowSize_.cx, windowSize_.cy));
        SelectGuard selected(paint.get(), background_.get());
        FillGradient(paint.get(), windowSize_.cx, windowSize_.cy);
        backgroundStale_ = false;
    }
    SelectGuard selected(paint.get(), picture_.get());
    {
        MemoryDC source = CreateMemoryDC(screen.get());
        SelectGuard background(source.get(), background_.get());
        ::BitBlt(paint.get(), 0, 0, windowSize_.cx, windowSize_.cy, source.get(), 0, 0, SRCCOPY);
    }
    {
        ScaledDrawing scaled(paint.get(), dpi_);
        // Text hinted at a larger size may run a little past its 96-DPI width: the margin takes it.
        const int slack = dpi_ == kBaseDpi ? 0 : kDeskMargin / 2;
        drawer_.Draw(paint.get(), RECT{kDeskMargin, kDeskMargin, kDeskMargin + textSize_.cx + slack,
                                       kDeskMargin + textSize_.cy + slack});
    }
    if (frameBrush_ && frameWidth_ > 0 && frameHeight_ > 0) {
        ::FrameRgn(paint.get(), region_.get(), frameBrush_.get(), Scale(frameWidth_, dpi_),
                   Scale(frameHeight_, dpi_));
    }
    pictureStale_ = false;
}

void CDeskCalendarWnd::FillGradient(HDC dc, int width, int height) const {
    // Begin to middle over the upper half, middle to end over the lower, 64 bands each.
    const int half = height / 2;
    for (int band = 0; band < kGradientBands; ++band) {
        FillSolid(dc, RECT{0, band * half / kGradientBands, width, (band + 1) * half / kGradientBands},
                  DeskGradientBand(colours_[0], colours_[1], band));
        const int lower = height - half;
        FillSolid(dc, RECT{0, half + band * lower / kGradientBands, width, half + (band + 1) * lower / kGradientBands},
                  DeskGradientBand(colours_[1], colours_[2], band));
    }
}

void CDeskCalendarWnd::Compose(HDC target) {
    if (markup_.empty()) Refresh();
    PreparePicture();
    if (!picture_) return;
    MemoryDC source = CreateMemoryDC(target);
    SelectGuard selected(source.get(), picture_.get());
    ::BitBlt(target, 0, 0, windowSize_.cx, windowSize_.cy, source.get(), 0, 0, SRCCOPY);
}

void CDeskCalendarWnd::Draw(HDC dc) {
    if (markup_.empty()) Refresh();
    // Sizing, a new region and showing make Wine talk to the display: only when they change.
    if (Hwnd() && (regionSize_.cx != windowSize_.cx || regionSize_.cy != windowSize_.cy || !::IsWindowVisible(Hwnd()))) {
        if (regionSize_.cx != windowSize_.cx || regionSize_.cy != windowSize_.cy) {
            // Giving a region repaints the window.
            RegionHandle copy(::CreateRectRgn(0, 0, 0, 0));
            ::CombineRgn(copy.get(), region_.get(), nullptr, RGN_COPY);
            if (::SetWindowRgn(Hwnd(), copy.get(), TRUE)) copy.release();  // the window owns it now
            regionSize_ = windowSize_;
        }
        ::SetWindowPos(Hwnd(), HWND_TOP, 0, 0, windowSize_.cx, windowSize_.cy,
                       SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    ::SelectClipRgn(dc, region_.get());
    Compose(dc);
    ::SelectClipRgn(dc, nullptr);
}

void CDeskCalendarWnd::CheckDate() {
    const DeskDate now = LocalToday();
    if (now.day == view_.today.day) return;
    view_.today = now;  // the shown month and the selected day stay
    RedrawDeskCalendar();
}

std::wstring CDeskCalendarWnd::SpokenText() const { return Wide(MarkupWords(markup_)); }

bool CDeskCalendarWnd::ClickAt(POINT client) { return drawer_.Click(UnscalePoint(client, dpi_)); }

void CDeskCalendarWnd::SetDpi(UINT dpi) {
    if (dpi == dpi_) return;
    dpi_ = dpi;
    region_.reset();  // laid out again at the next redraw, with the window's size and region
    if (!markup_.empty()) LayOut(markup_);
    RedrawDeskCalendar();
}

void CDeskCalendarWnd::OnLink(const char* target) {
    if (!target) return;
    const DeskLinkOutcome outcome = ApplyDeskLink(view_, target);
    if (outcome.redraw) RedrawDeskCalendar();
    if (outcome.reminderId >= 0) {
        ReminderRecord reminder;
        if (LoadReminder(outcome.reminderId, &reminder) && environment_.editReminder) {
            environment_.editReminder(Hwnd(), reminder);
        }
    }
}

void CDeskCalendarWnd::AdjustContextMenu(HMENU popup) const {
    const SettingsRecord& s = Settings();
    HMENU skins = ::CreatePopupMenu();
    for (int number = 0; number < kDeskSkinCount; ++number) {
        ::AppendMenuW(skins, MF_STRING | (number == s.s_deskskin ? MF_CHECKED : MF_UNCHECKED), kDeskSkinFirstId + number,
                      Wide(DeskSkinOf(number).name).c_str());
    }
    ::InsertMenuW(popup, 0, MF_BYPOSITION | MF_POPUP,
                  reinterpret_cast<UINT_PTR>(TransparencyMenu(kDeskTransparencyFirstId, s.s_desktransparency)),
                  Wide("透明度").c_str());
    ::InsertMenuW(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    ::InsertMenuW(popup, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(skins), Wide("更换皮肤").c_str());
    ::CheckMenuItem(popup, ID_DESK_TOPMOST, MF_BYCOMMAND | (onTop_ ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(popup, ID_DESK_EMBED, MF_BYCOMMAND | (onTop_ ? MF_UNCHECKED : MF_CHECKED));
}

void CDeskCalendarWnd::ShowContextMenu(POINT client) {
    ::ClientToScreen(Hwnd(), &client);
    ::SetForegroundWindow(Hwnd());
    TrackResourcePopup(Hwnd(), IDR_POPUPS, POPUP_DESKCALENDAR, client,
                       [this](HMENU popup) { AdjustContextMenu(popup); });
}

void CDeskCalendarWnd::OnCommand(int id) {
    if (id == ID_DESK_HIDE) {
        ::ShowWindow(Hwnd(), SW_HIDE);
        hidden_ = true;
    } else if (id == ID_DESK_TOPMOST) {
        StayOnTop();
    } else if (id == ID_DESK_EMBED) {
        EmbedInDesktop();
    } else if (id >= kDeskTransparencyFirstId && id <= kDeskTransparencyLastId) {
        StoreSetting(&SettingsRecord::s_desktransparency, id - kDeskTransparencyFirstId);
    } else if (id >= kDeskSkinFirstId && id <= kDeskSkinLastId) {
        StoreSetting(&SettingsRecord::s_deskskin, id - kDeskSkinFirstId);
    }
}

void CDeskCalendarWnd::StorePosition() {
    // Its own show state, not the mini clock's setting.
    WriteProfilePosition(Hwnd(), environment_.profilePath, kProfileDeskPos, hidden_ ? SW_HIDE : SW_SHOW);
}

LRESULT CDeskCalendarWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_PAINT: {
        PaintDC paint(Hwnd());
        if (!hidden_) Draw(paint.get());
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (wParam == kDeskDateTimer) CheckDate();
        return 0;
    case WM_LBUTTONDOWN:
        ClickAt(at);  // a link acts before a move starts
        if (onTop_) {
            POINT screen = at;
            ::ClientToScreen(Hwnd(), &screen);
            ::SendMessageW(Hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        }
        break;
    case WM_MOUSEMOVE:
        drawer_.MouseMove(UnscalePoint(at, dpi_));
        break;
    case WM_SETCURSOR: {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(Hwnd(), &cursor);
        if (!drawer_.SetCursorFor(UnscalePoint(cursor, dpi_))) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    case WM_RBUTTONDOWN:
        ShowContextMenu(at);
        return 0;
    case WM_MOUSEWHEEL:
        // A notch towards the user is the next day.
        if (const int notches = wheel_.Add(GET_WHEEL_DELTA_WPARAM(wParam))) {
            if (StepDeskDay(view_, -notches)) RedrawDeskCalendar();
        }
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case kDeskHoverMessage:
        return 0;
    case WM_GETOBJECT:
        // What it shows, in words, is its name for screen readers; a reader may hold the
        // object longer than the window lives.
        if (const LRESULT answer = CNamedAccessible::Answer(Hwnd(), wParam, lParam, [window = Hwnd()] {
                const auto* desk = dynamic_cast<const CDeskCalendarWnd*>(CWindow::FromHandle(window));
                return desk ? desk->SpokenText() : std::wstring();
            })) {
            return answer;
        }
        break;
    case WM_DPICHANGED: {
        // The place the system suggests; the size is the laid-out one.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(Hwnd(), nullptr, suggested->left, suggested->top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetDpi(HIWORD(wParam));
        return 0;
    }
    case kDeskRedrawMessage:
        RedrawDeskCalendar();
        return 0;
    case kDeskLinkMessage:
        OnLink(reinterpret_cast<const char*>(wParam));
        return 0;
    case WM_DESTROY:
        ::KillTimer(Hwnd(), kDeskDateTimer);
        StorePosition();
        break;
    default:
        break;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace rilo
