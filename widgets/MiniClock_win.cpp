#include "widgets/MiniClock_win.h"

#include <algorithm>

#include "base/ProfileKeys.h"
#include "resources/resource.h"
#include "store/Settings.h"
#include "store/Skins.h"
#include "ui/Dpi_win.h"
#include "ui/Files_win.h"
#include "ui/Menu_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

constexpr wchar_t kClassName[] = L"RiloMiniClock";

// Single-pixel reads of a device context for the skin scan.
class DeviceContextPixels : public PixelSurface {
public:
    explicit DeviceContextPixels(HDC dc) : dc_(dc) {}
    bool ReadPixel(int x, int y, std::uint32_t* colour) const override {
        const COLORREF read = ::GetPixel(dc_, x, y);
        if (read == CLR_INVALID) return false;
        *colour = read;
        return true;
    }
    void WritePixel(int x, int y, std::uint32_t colour) override { ::SetPixelV(dc_, x, y, colour); }

private:
    HDC dc_;
};

}  // namespace

CMiniClockWnd::CMiniClockWnd(MiniClockEnvironment environment)
    : environment_(std::move(environment)),
      secondColour_(static_cast<COLORREF>(Settings().s_secondcolor)),
      minuteColour_(static_cast<COLORREF>(Settings().s_minutecolor)),
      hourColour_(static_cast<COLORREF>(Settings().s_hourcolor)) {
    AddSettingsListener(this);
}

CMiniClockWnd::~CMiniClockWnd() {
    RemoveSettingsListener(this);
    DestroyWindowObject();
}

int CMiniClockWnd::LoadClockSkin() { return LoadClockSkin(Settings().s_clockskin); }

int CMiniClockWnd::LoadClockSkin(std::int32_t skinId) {
    const SkinRecord* skin = FindSkinById(skinId);
    if (!skin) return 0;
    // Kind and path change only with a readable file, so a failed skin change leaves the clock
    // showing its old face as it was instead of painting hands onto a digital picture.
    std::wstring path = environment_.programDirectory + L"skin\\" + Wide(skin->file);
    if (!FileIsReadable(path)) return 0;
    kind_ = skin->kind;
    skinPath_ = std::move(path);
    // Only a skin that loads is remembered, so no save stores one that cannot start the clock.
    Settings().s_clockskin = skinId;
    cleanSelection_.restore();
    cleanFace_.reset();
    face_.reset();
    return 1;
}

void CMiniClockWnd::LoadCleanFace() {
    cleanSelection_.restore();
    LoadBitmapFile(cleanFace_, skinPath_);
    if (!cleanDC_) cleanDC_ = CreateMemoryDC(nullptr);
    cleanSelection_ = SelectGuard(cleanDC_.get(), cleanFace_.get());
}

int CMiniClockWnd::CreateMiniClock(HWND owner) {
    if (skinPath_.empty() || !FileIsReadable(skinPath_)) return 0;
    if (!LoadBitmapFile(face_, skinPath_)) return 0;
    faceSize_ = BitmapSize(face_);

    if (!RegisterWindowClass(kClassName, 0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr)) return 0;
    if (!CreateWindowObject(kClassName, Wide("迷你时钟").c_str(), WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, faceSize_.cx,
                            faceSize_.cy, owner)) {
        return 0;
    }
    dpi_ = WindowDpi(Hwnd());
    const SIZE size = ScaleSize(faceSize_, dpi_);
    ::SetWindowPos(Hwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    {
        WindowDC dc(Hwnd());
        BuildClockRegion(dc.get());
    }
    ::SetWindowPos(Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RestorePosition();

    LoadCleanFace();
    SetClockTransparency(Settings().s_clocktransparency);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    SetDigits(now.wHour, now.wMinute, now.wSecond);  // no blank display before the first tick
    ::SetTimer(Hwnd(), kMiniClockTimer, 1000, nullptr);
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
    return 1;
}

void CMiniClockWnd::BuildClockRegion(HDC dc) {
    SkinBitmap picture;
    LoadBitmapFile(picture, skinPath_);
    MemoryDC pictureDC = CreateMemoryDC(dc);
    SelectGuard selection(pictureDC.get(), picture.get());
    // The picture's own pixels are scanned; the region is scaled to the window's DPI after.
    const ClockSkinScan scan = ScanClockSkin(DeviceContextPixels(pictureDC.get()), faceSize_.cx, faceSize_.cy);
    RegionHandle region(::CreateRectRgn(0, 0, faceSize_.cx, faceSize_.cy));
    for (const KeyRun& run : scan.keyRuns) {
        RegionHandle hole(::CreateRectRgn(run.x, run.top, run.x + 1, run.bottom + 1));
        ::CombineRgn(region.get(), region.get(), hole.get(), RGN_XOR);
    }
    if (scan.hasDigitBox) {
        hasDigitBox_ = true;
        digitBox_ = {scan.digitBox.x, scan.digitBox.y};
    }

    LoadBitmapFile(face_, skinPath_);
    if (kind_ == kDigitalSkin) LoadBitmapFile(strip_, skinPath_ + L"b");
    if (dpi_ != kBaseDpi) region.reset(ScaleRegion(region.get(), dpi_));
    if (::SetWindowRgn(Hwnd(), region.get(), TRUE)) region.release();  // the window owns it now
}

int CMiniClockWnd::SetClockTransparency(int level) {
    // Black is the key: pure black pixels of the clock are see-through.
    return SetWidgetTransparency(Hwnd(), environment_.layered, RGB(0, 0, 0), level);
}

void CMiniClockWnd::DrawAnalogue(HDC target, int hour, int minute, int second) {
    MemoryDC work = CreateMemoryDC(target);
    SelectGuard selection(work.get(), face_.get());
    if (cleanDC_) {
        TransparentStretch(work.get(), 0, 0, faceSize_.cx, faceSize_.cy, cleanDC_.get(), 0, 0, faceSize_.cx,
                           faceSize_.cy, kClockFaceKey);
    }
    const auto colourOf = [this](ClockHand hand) {
        return HandDrawColour(hand == ClockHand::Minute ? minuteColour_
                              : hand == ClockHand::Hour ? hourColour_
                                                        : secondColour_);
    };
    const std::vector<HandStroke> strokes = ClockHandStrokes(faceSize_.cx, faceSize_.cy, hour, minute, second);
    if (dpi_ == kBaseDpi) {
        for (const HandStroke& stroke : strokes) {
            DrawSmoothLine(work.get(), stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y, colourOf(stroke.hand));
        }
        ::BitBlt(target, 0, 0, faceSize_.cx, faceSize_.cy, work.get(), 0, 0, SRCCOPY);
        return;
    }
    // The face is scaled; the hands are drawn on the scaled face, one-pixel strokes made as
    // thick as a pixel is at this DPI.
    const SIZE size = ScaleSize(faceSize_, dpi_);
    MemoryDC scaled = CreateMemoryDC(target);
    BitmapHandle canvas(::CreateCompatibleBitmap(target, size.cx, size.cy));
    if (!scaled || !canvas) return;
    SelectGuard canvasSelection(scaled.get(), canvas.get());
    {
        ScaledDrawing stretch(scaled.get(), dpi_);
        ::BitBlt(scaled.get(), 0, 0, faceSize_.cx, faceSize_.cy, work.get(), 0, 0, SRCCOPY);
    }
    const int thickness = std::max(1, Scale(1, dpi_));
    for (const HandStroke& stroke : strokes) {
        for (int dx = 0; dx < thickness; ++dx) {
            for (int dy = 0; dy < thickness; ++dy) {
                DrawSmoothLine(scaled.get(), Scale(stroke.from.x, dpi_) + dx, Scale(stroke.from.y, dpi_) + dy,
                               Scale(stroke.to.x, dpi_) + dx, Scale(stroke.to.y, dpi_) + dy, colourOf(stroke.hand));
            }
        }
    }
    ::BitBlt(target, 0, 0, size.cx, size.cy, scaled.get(), 0, 0, SRCCOPY);
}

void CMiniClockWnd::DrawDigits(HDC target) {
    if (!strip_) return;
    MemoryDC stripDC = CreateMemoryDC(target);
    SelectGuard selection(stripDC.get(), strip_.get());
    ScaledDrawing scaled(target, dpi_);
    for (const DigitPiece& piece : DigitPieces(digits_)) {
        ::BitBlt(target, digitBox_.x + piece.offset, digitBox_.y, piece.width, kDigitBoxHeight, stripDC.get(),
                 piece.stripColumn, 0, SRCCOPY);
    }
}

void CMiniClockWnd::OnTimer() {
    if (kind_ == kDigitalSkin) {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        if (now.wSecond == lastSecond_) return;
        lastSecond_ = now.wSecond;
        SetDigits(now.wHour, now.wMinute, now.wSecond);
    }
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CMiniClockWnd::AdjustContextMenu(HMENU popup) const {
    const SettingsRecord& s = Settings();
    HMENU transparency = TransparencyMenu(kClockTransparencyFirstId, s.s_clocktransparency);
    HMENU skins = ::CreatePopupMenu();
    for (const SkinMenuEntry& entry : SkinMenuEntries(s.s_clockskin)) {
        if (entry.separatorBefore) ::AppendMenuW(skins, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(skins, MF_STRING | (entry.checked ? MF_CHECKED : MF_UNCHECKED), entry.id,
                      Wide(entry.name).c_str());
    }
    ::InsertMenuW(popup, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(transparency),
                  Wide("透明度").c_str());
    ::InsertMenuW(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    ::InsertMenuW(popup, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(skins), Wide("更换皮肤").c_str());
    ::InsertMenuW(popup, 3, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    ::CheckMenuItem(popup, ID_CLOCK_TOPMOST, MF_BYCOMMAND | (alwaysOnTop_ ? MF_CHECKED : MF_UNCHECKED));
}

void CMiniClockWnd::ShowContextMenu(POINT client) {
    ::ClientToScreen(Hwnd(), &client);
    ::SetForegroundWindow(Hwnd());
    TrackResourcePopup(Hwnd(), IDR_POPUPS, POPUP_CLOCK, client, [this](HMENU popup) { AdjustContextMenu(popup); });
}

void CMiniClockWnd::ChooseHandColour(std::int32_t& setting, COLORREF& colour) {
    COLORREF chosen = colour;
    if (!CurrentPrompts().ChooseColour(Hwnd(), &chosen)) return;
    // Kept in memory only; the next settings save of any caller stores it.
    colour = chosen;
    setting = static_cast<std::int32_t>(chosen);
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

void CMiniClockWnd::OnSettingsChanged(const SettingsRecord& before, const SettingsRecord& after) {
    hourColour_ = static_cast<COLORREF>(after.s_hourcolor);
    minuteColour_ = static_cast<COLORREF>(after.s_minutecolor);
    secondColour_ = static_cast<COLORREF>(after.s_secondcolor);
    if (before.s_clocktransparency != after.s_clocktransparency) SetClockTransparency(after.s_clocktransparency);
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CMiniClockWnd::ChangeSkin(int position) {
    const SkinRecord* skin = FindSkinByPosition(position);
    if (!skin) return;
    if (!LoadClockSkin(skin->id)) {
        // The clock keeps its face and its stored skin.
        ShowError(Hwnd(), "[迷你时钟]皮肤文件不存在或者丢失, 皮肤没有更换");
        return;
    }
    ::KillTimer(Hwnd(), kMiniClockTimer);
    LoadCleanFace();
    LoadBitmapFile(face_, skinPath_);
    faceSize_ = BitmapSize(face_);
    hasDigitBox_ = false;
    digitBox_ = {0, 0};
    // A wider face near its monitor's right edge is moved back to stay whole on that monitor.
    RECT window{};
    ::GetWindowRect(Hwnd(), &window);
    const RECT desktop = MonitorAreaOf(window);
    const SIZE size = ScaleSize(faceSize_, dpi_);
    const int left = window.left + size.cx > desktop.right ? desktop.right - size.cx - 5 : window.left;
    const int top = window.top + size.cy > desktop.bottom ? desktop.bottom - size.cy - 5 : window.top;
    ::SetWindowPos(Hwnd(), nullptr, std::max<int>(desktop.left, left), std::max<int>(desktop.top, top), size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    {
        WindowDC dc(Hwnd());
        BuildClockRegion(dc.get());
    }
    SettingsRecord next = Settings();
    next.s_clockskin = skin->id;
    ChangeSettings(next);
    lastSecond_ = -1;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    SetDigits(now.wHour, now.wMinute, now.wSecond);
    ::SetTimer(Hwnd(), kMiniClockTimer, 1000, nullptr);
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

void CMiniClockWnd::OnCommand(int id) {
    SettingsRecord& s = Settings();
    switch (id) {
    case ID_CLOCK_TOPMOST:
        ::SetWindowPos(Hwnd(), alwaysOnTop_ ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        alwaysOnTop_ = !alwaysOnTop_;
        return;
    case ID_CLOCK_SECONDCOLOR:
        ChooseHandColour(s.s_secondcolor, secondColour_);
        return;
    case ID_CLOCK_MINUTECOLOR:
        ChooseHandColour(s.s_minutecolor, minuteColour_);
        return;
    case ID_CLOCK_HOURCOLOR:
        ChooseHandColour(s.s_hourcolor, hourColour_);
        return;
    case ID_CLOCK_SHOWMAIN:
        if (environment_.showMainWindow) environment_.showMainWindow();
        return;
    case ID_CLOCK_HIDE:
        ::ShowWindow(Hwnd(), SW_HIDE);
        return;
    default:
        break;
    }
    if (const int level = TransparencyLevelOfCommand(id); level >= 0) {
        SettingsRecord next = s;
        next.s_clocktransparency = level;
        ChangeSettings(next);  // taken up in OnSettingsChanged
    } else if (const int position = SkinPositionOfCommand(id); position >= 0) {
        ChangeSkin(position);
    }
}

void CMiniClockWnd::SetDpi(UINT dpi, const RECT* suggested) {
    dpi_ = dpi;
    // The suggested corner; the size is the face's at the new DPI.
    const SIZE size = ScaleSize(faceSize_, dpi_);
    RECT window{};
    ::GetWindowRect(Hwnd(), &window);
    const POINT at = suggested ? POINT{suggested->left, suggested->top} : POINT{window.left, window.top};
    ::SetWindowPos(Hwnd(), nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    {
        WindowDC dc(Hwnd());
        BuildClockRegion(dc.get());
    }
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

void CMiniClockWnd::RestorePosition() {
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    WindowPositionFields fields;
    if (!ReadProfilePosition(environment_.profilePath, kProfileClockPos, &fields)) {
        // First run: the top-right corner, clear of the desktop calendar at the top left.
        fields.left = desktop.right;
        fields.top = 0;
    }
    const SIZE size = ScaleSize(faceSize_, dpi_);
    // The monitor it was on, which need not be the primary one; the nearest when it is gone.
    const RECT area = MonitorAreaOf({fields.left, fields.top, fields.left + size.cx, fields.top + size.cy});
    const ClockPoint at =
        ClampClockPosition(fields.left, fields.top, size.cx, size.cy, area.left, area.top, area.right, area.bottom);
    // Only the normal rectangle is restored: the stored show command must not show the clock
    // before the main window decides to.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(Hwnd(), &placement);
    placement.showCmd = ::IsWindowVisible(Hwnd()) ? SW_SHOWNOACTIVATE : SW_HIDE;
    placement.rcNormalPosition = {at.x, at.y, at.x + size.cx, at.y + size.cy};
    ::SetWindowPlacement(Hwnd(), &placement);
}

void CMiniClockWnd::StorePosition() {
    WriteProfilePosition(Hwnd(), environment_.profilePath, kProfileClockPos, Settings().s_showclock == 1 ? 5 : 0);
}

LRESULT CMiniClockWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PaintDC paint(Hwnd());
        if (kind_ == kDigitalSkin) {
            DrawDigits(paint.get());
        } else {
            SYSTEMTIME now;
            ::GetLocalTime(&now);
            DrawAnalogue(paint.get(), now.wHour, now.wMinute, now.wSecond);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // The analogue paint covers everything; the digital face stays under the digit pieces.
        if (kind_ == kDigitalSkin) {
            ScaledDrawing scaled(reinterpret_cast<HDC>(wParam), dpi_);
            DrawBitmapAt(face_, reinterpret_cast<HDC>(wParam), 0, 0);
        }
        return 1;
    case WM_DPICHANGED:
        SetDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kMiniClockTimer) {
            OnTimer();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ClientToScreen(Hwnd(), &at);
        ::PostMessageW(Hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
        break;
    }
    case WM_RBUTTONDOWN:
        ShowContextMenu({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_DESTROY:
        ::KillTimer(Hwnd(), kMiniClockTimer);
        StorePosition();
        break;
    default:
        break;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace rilo
