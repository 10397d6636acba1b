#include "shell/TaskbarLunarWindow_win.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "base/Clock.h"
#include "hook/RiloHook.h"
#include "ui/Dpi_win.h"
#include "ui/Gdi_win.h"
#include "ui/SkinDialog_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {

struct CTaskbarLunarWindow::Shared {
    // Set by the UI thread, read by the window's thread at kSyncMessage.
    std::mutex lock;
    std::string lunar;
    std::string tip;
    DockedLook look;
    bool showTime = false;
    // Set by the window's thread.
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<bool> overlay{false};
    std::atomic<LONG> fontHeight{0};
    // The dock's request, fixed before the thread starts.
    HWND taskbar = nullptr;
    HWND main = nullptr;
    HANDLE ready = nullptr;
};

namespace {

// Posted by the UI thread to the window.
constexpr UINT kSyncMessage = WM_APP + 1;   // new texts, look or time line in Shared
constexpr UINT kPlaceMessage = WM_APP + 2;  // the taskbar's shape or DPI may have changed
constexpr UINT kEndMessage = WM_APP + 3;    // undock
// How long the UI thread waits for the window's thread to end; a taskbar hung in the middle of
// the window's end leaves the thread to finish alone.
constexpr DWORD kEndWaitMs = 5000;

bool SameLook(const DockedLook& a, const DockedLook& b) {
    return a.themeColours == b.themeColours && a.lunarColour == b.lunarColour && a.timeColour == b.timeColour &&
           a.use12Hour == b.use12Hour;
}

// The window itself, made, run and ended on the dock's thread.
class DockedWindow : public CWindow {
public:
    explicit DockedWindow(std::shared_ptr<CTaskbarLunarWindow::Shared> shared) : shared_(std::move(shared)) {}
    ~DockedWindow() override { Undock(); }

    bool Dock();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static void CALLBACK OnWinEvent(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object, LONG child, DWORD thread,
                                    DWORD time);
    void Sync();  // takes the UI thread's texts and look
    void Place();
    void Compose();  // the picture and the region for the present size and texts
    void Undock();
    void Unhook();
    void TrackTip();
    void UpdateTip();
    std::vector<std::string> Lines() const;
    bool TwoLinesFit() const;

    std::shared_ptr<CTaskbarLunarWindow::Shared> shared_;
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

constexpr wchar_t kClass[] = L"RiloTaskbarLunarWindow";
constexpr UINT_PTR kFollowTimer = 1;
constexpr UINT kTickMs = 250;
constexpr int kTicksPerPlace = 4;
// 96-DPI units.
constexpr int kFontPixels = 12;
constexpr int kMargin = 4;
constexpr int kLineGap = 1;
constexpr int kHalo = 1;

Box ToBox(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

// The window events come on the loop of the thread that set the hook; each hook finds its
// window there.
std::map<HWINEVENTHOOK, DockedWindow*>& HookOwners() {
    thread_local std::map<HWINEVENTHOOK, DockedWindow*> owners;
    return owners;
}

DWORD ReadUserDword(const wchar_t* key, const wchar_t* name, DWORD missing) {
    DWORD value = 0, size = sizeof value, type = 0;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return missing;
    const LONG read = RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(opened);
    return read == ERROR_SUCCESS && type == REG_DWORD ? value : missing;
}

// The foreground window fills the monitor (a game, a film, a presentation); the desktop and the
// taskbar themselves do not count.
bool FullScreenApplicationOn(const RECT& monitor, HWND taskbar) {
    HWND foreground = GetForegroundWindow();
    if (!foreground || foreground == taskbar || foreground == GetDesktopWindow() || foreground == GetShellWindow())
        return false;
    wchar_t name[32] = {};
    GetClassNameW(foreground, name, 32);
    if (lstrcmpW(name, L"WorkerW") == 0 || lstrcmpW(name, L"Progman") == 0) return false;
    RECT r{};
    return GetWindowRect(foreground, &r) && CoversMonitor(ToBox(r), ToBox(monitor));
}

// Whether this process's drawing reaches the window: shown for a moment as one pixel in the
// corner of its parent, a pixel set through its DC reads back.
bool CanDrawOn(HWND window) {
    SetWindowPos(window, HWND_TOP, 0, 0, 1, 1, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    bool drawn = false;
    {
        WindowDC dc(window);
        const COLORREF probe = RGB(1, 2, 3);
        drawn = dc && SetPixel(dc.get(), 0, 0, probe) != CLR_INVALID && GetPixel(dc.get(), 0, 0) == probe;
    }
    ShowWindow(window, SW_HIDE);
    return drawn;
}

}  // namespace

COLORREF TaskbarTextColour() {
    const DWORD light =
        ReadUserDword(L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"SystemUsesLightTheme", 0);
    return light ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

bool SystemClockHidden() {
    return ReadUserDword(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced",
                         L"ShowSystrayDateTimeValueName", 1) == 0;
}

bool DockedWindow::Dock() {
    taskbar_ = shared_->taskbar;
    main_ = shared_->main;
    if (!RegisterWindowClass(kClass, 0, LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)))) return false;
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        lunar_ = shared_->lunar;
        tip_ = shared_->tip;
        look_ = shared_->look;
        showTime_ = shared_->showTime;
    }
    // A child of the other process's taskbar: it moves, hides and goes with it. No parent
    // notification disturbs the taskbar's own window procedure.
    overlay_ = false;
    if (CreateWindowObject(kClass, Wide(lunar_).c_str(), WS_CHILD | WS_CLIPSIBLINGS, WS_EX_NOPARENTNOTIFY, 0, 0, 1, 1,
                           taskbar_) &&
        !CanDrawOn(Hwnd())) {
        DestroyWindowObject();
    }
    if (!Hwnd()) {
        // Where a child of another process's window cannot be drawn (Wine keeps each process's
        // window pictures to itself), a top-level window of ours is kept over the same place.
        overlay_ = true;
        if (!CreateWindowObject(kClass, Wide(lunar_).c_str(), WS_POPUP,
                                WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, 0, 0, 1, 1, nullptr)) {
            return false;
        }
    }
    // Out of context, the events come as messages of this thread's loop, whatever the bitness of
    // the taskbar's process; the location changes of its windows alone, and every foreground
    // change for the full-screen check.
    DWORD process = 0;
    GetWindowThreadProcessId(taskbar_, &process);
    locationHook_ = SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr, OnWinEvent,
                                    process, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    foregroundHook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnWinEvent, 0, 0,
                                      WINEVENT_OUTOFCONTEXT);
    if (locationHook_) HookOwners()[locationHook_] = this;
    if (foregroundHook_) HookOwners()[foregroundHook_] = this;
    // Where the events do not come (a system without them for another process), the timer
    // still follows within a second; it also shows the tip while the pointer is over the
    // window's rectangle, whose gaps between the glyphs the pointer's messages pass through.
    SetTimer(Hwnd(), kFollowTimer, kTickMs, nullptr);

    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Hwnd(), nullptr,
                               ResourceModule(), nullptr);
    if (tooltip_) {
        std::wstring wide = Wide(tip_);
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
        tool.hwnd = Hwnd();
        tool.uId = reinterpret_cast<UINT_PTR>(Hwnd());
        tool.lpszText = &wide[0];
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 600);  // the tip's lines as they are
    }
    placed_ = Box{};
    Place();
    shared_->overlay = overlay_;
    shared_->hwnd = Hwnd();
    return Hwnd() != nullptr;  // not gone with the taskbar meanwhile
}

void DockedWindow::Unhook() {
    for (HWINEVENTHOOK* hook : {&locationHook_, &foregroundHook_}) {
        if (!*hook) continue;
        UnhookWinEvent(*hook);
        HookOwners().erase(*hook);
        *hook = nullptr;
    }
}

void DockedWindow::Undock() {
    Unhook();
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
    tooltip_ = nullptr;
    DestroyWindowObject();
    placed_ = Box{};
    tipShown_ = false;
}

void CALLBACK DockedWindow::OnWinEvent(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object, LONG, DWORD, DWORD) {
    auto it = HookOwners().find(hook);
    if (it == HookOwners().end()) return;
    DockedWindow* self = it->second;
    if (event == EVENT_OBJECT_LOCATIONCHANGE) {
        if (object != OBJID_WINDOW || !self->taskbar_) return;
        if (hwnd != self->taskbar_ && !IsChild(self->taskbar_, hwnd)) return;
    }
    self->Place();
}

void DockedWindow::UpdateTip() {
    if (!tooltip_) return;
    std::wstring wide = Wide(tip_);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(Hwnd());
    tool.lpszText = &wide[0];
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void DockedWindow::Sync() {
    std::string lunar, tip;
    DockedLook look;
    bool showTime = false;
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        lunar = shared_->lunar;
        tip = shared_->tip;
        look = shared_->look;
        showTime = shared_->showTime;
    }
    if (lunar != lunar_ || tip != tip_) {
        lunar_ = lunar;
        tip_ = tip;
        SetWindowTextW(Hwnd(), Wide(lunar_).c_str());  // what screen readers read
        UpdateTip();
        placed_ = Box{};  // the width may change
    }
    if (showTime != showTime_) {
        showTime_ = showTime;
        placed_ = Box{};
    }
    if (!SameLook(look, look_)) {
        look_ = look;
        Compose();
        InvalidateRect(Hwnd(), nullptr, FALSE);
    }
    Place();
}

std::vector<std::string> DockedWindow::Lines() const {
    std::tm local{};
    ToLocalTime(Now(), &local);
    return DockedLines(local, lunar_, showTime_, look_.use12Hour, TwoLinesFit());
}

bool DockedWindow::TwoLinesFit() const {
    RECT client{};
    GetClientRect(taskbar_, &client);
    const int line = Scale(kFontPixels, dpi_);
    const int needed = 2 * line + Scale(kLineGap + 2 * kMargin, dpi_);
    // On a vertical taskbar the lines stack in the window's own height.
    return client.right - client.left < client.bottom - client.top || client.bottom - client.top >= needed;
}

void DockedWindow::Place() {
    if (!Hwnd()) return;
    if (!IsWindow(taskbar_)) {
        // The taskbar went (its process ended): a child went with it, the overlay goes now.
        if (overlay_) DestroyWindow(Hwnd());
        return;
    }
    RECT bar{};
    GetWindowRect(taskbar_, &bar);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(taskbar_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const TaskbarEdge edge = TaskbarEdgeOf(ToBox(bar), ToBox(monitor.rcMonitor));
    HWND notify = FindWindowExW(taskbar_, nullptr, L"TrayNotifyWnd", nullptr);
    const bool shows = notify && IsWindowVisible(taskbar_) &&
                       DockedWindowShows(ToBox(bar), ToBox(monitor.rcMonitor), edge,
                                         FullScreenApplicationOn(monitor.rcMonitor, taskbar_));
    if (!shows) {
        ShowWindow(Hwnd(), SW_HIDE);
        return;
    }
    const UINT dpi = WindowDpi(taskbar_);
    if (!font_ || dpi != dpi_) {
        dpi_ = dpi;
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        LOGFONTW face = metrics.lfMessageFont;
        face.lfHeight = -Scale(kFontPixels, dpi_);
        face.lfWidth = 0;
        face.lfCharSet = GB2312_CHARSET;
        // Whole pixels: the window's region is cut from them.
        face.lfQuality = NONANTIALIASED_QUALITY;
        font_.reset(CreateFontIndirectW(&face));
        shared_->fontHeight = face.lfHeight;
        placed_ = Box{};
    }
    RECT area{};
    GetWindowRect(notify, &area);
    MapWindowPoints(nullptr, taskbar_, reinterpret_cast<POINT*>(&area), 2);
    RECT client{};
    GetClientRect(taskbar_, &client);

    const std::vector<std::string> lines = Lines();
    int width = 0, height = 0;
    {
        WindowDC dc(Hwnd());
        SelectGuard select(dc.get(), font_.get());
        for (const std::string& line : lines) {
            const std::wstring wide = Wide(line);
            SIZE size{};
            GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
            width = std::max<int>(width, size.cx);
            height += size.cy;
        }
    }
    height += Scale(kLineGap, dpi_) * (static_cast<int>(lines.size()) - 1);
    const Box box = DockedPlacement(edge, ToBox(client), ToBox(area), width, height, Scale(kMargin, dpi_));
    // The overlay's place is on the screen, kept above the taskbar (itself topmost).
    POINT origin{box.left, box.top};
    if (overlay_) ClientToScreen(taskbar_, &origin);
    const Box onParent{origin.x, origin.y, origin.x + box.Width(), origin.y + box.Height()};
    if (!(onParent == placed_)) {
        placed_ = onParent;
        SetWindowPos(Hwnd(), overlay_ ? HWND_TOPMOST : HWND_TOP, onParent.left, onParent.top, box.Width(), box.Height(),
                     SWP_NOACTIVATE);
        Compose();
        InvalidateRect(Hwnd(), nullptr, FALSE);
    } else if (overlay_) {
        SetWindowPos(Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    }
    if (!IsWindowVisible(Hwnd())) ShowWindow(Hwnd(), SW_SHOWNA);
}

void DockedWindow::TrackTip() {
    if (!tooltip_) return;
    POINT at{};
    RECT r{};
    GetCursorPos(&at);
    GetWindowRect(Hwnd(), &r);
    const bool over = IsWindowVisible(Hwnd()) && PtInRect(&r, at);
    if (over == tipShown_) return;
    tipShown_ = over;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(Hwnd());
    if (over) {
        // Off the taskbar: above a taskbar in the lower half of its monitor, below it otherwise.
        const LRESULT size = SendMessageW(tooltip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool));
        const int height = HIWORD(size);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(Hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
        const bool lower = r.top > (monitor.rcMonitor.top + monitor.rcMonitor.bottom) / 2;
        const int gap = Scale(4, dpi_);
        const int y = lower ? r.top - height - gap : r.bottom + gap;
        SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, y));
    }
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, over ? TRUE : FALSE, reinterpret_cast<LPARAM>(&tool));
}

void DockedWindow::Compose() {
    RECT client{};
    GetClientRect(Hwnd(), &client);
    // The region is read over whole groups of four pixels.
    const int width = (client.right + 3) / 4 * 4, height = client.bottom;
    if (width <= 0 || height <= 0) return;
    const COLORREF text = look_.themeColours ? TaskbarTextColour() : look_.lunarColour;
    const COLORREF time = look_.themeColours ? text : look_.timeColour;
    const COLORREF key = text != RGB(255, 0, 255) && time != RGB(255, 0, 255) ? RGB(255, 0, 255) : RGB(0, 255, 0);
    WindowDC screen(nullptr);
    picture_.reset(CreateCompatibleBitmap(screen.get(), width, height));
    MemoryDC dc = CreateMemoryDC(screen.get());
    if (!picture_ || !dc) return;
    const std::vector<std::string> lines = Lines();
    // The glyphs on the key colour first, for their region; then again on the halo.
    const auto draw = [&](COLORREF background) {
        SelectGuard bitmap(dc.get(), picture_.get());
        BrushHandle brush(CreateSolidBrush(background));
        const RECT all{0, 0, width, height};
        FillRect(dc.get(), &all, brush.get());
        SelectGuard font(dc.get(), font_.get());
        SetBkMode(dc.get(), TRANSPARENT);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.get(), &metrics);
        const int gap = Scale(kLineGap, dpi_);
        const int block = static_cast<int>(lines.size()) * metrics.tmHeight + gap * (static_cast<int>(lines.size()) - 1);
        int y = (height - block) / 2;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SetTextColor(dc.get(), i + 1 == lines.size() ? text : time);
            const std::wstring wide = Wide(lines[i]);
            RECT row{0, y, client.right, y + metrics.tmHeight};
            DrawTextW(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &row,
                      DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
            y += metrics.tmHeight + gap;
        }
    };
    draw(key);
    RegionHandle glyphs(RegionFromBitmap(picture_.get(), key));
    std::tm local{};
    ToLocalTime(Now(), &local);
    minute_ = local.tm_min;
    if (!glyphs) return;
    // Only the glyphs with a thin halo are the window: the taskbar shows around them, whatever
    // its colour or material, with no layered child window (Windows 8 and later only) and no
    // picture of the taskbar. The halo keeps the text legible on any taskbar and gives the
    // pointer strokes wide enough to rest on.
    const int grow = Scale(kHalo, dpi_);
    RegionHandle wide(CreateRectRgn(0, 0, 0, 0));
    RegionHandle moved(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(wide.get(), glyphs.get(), nullptr, RGN_COPY);
    for (int pass = 0; pass < 2; ++pass) {
        RegionHandle source(CreateRectRgn(0, 0, 0, 0));
        CombineRgn(source.get(), wide.get(), nullptr, RGN_COPY);
        for (int step = -grow; step <= grow; ++step) {
            if (step == 0) continue;
            CombineRgn(moved.get(), source.get(), nullptr, RGN_COPY);
            OffsetRgn(moved.get(), pass == 0 ? step : 0, pass == 1 ? step : 0);
            CombineRgn(wide.get(), wide.get(), moved.get(), RGN_OR);
        }
    }
    const int light = GetRValue(text) + GetGValue(text) + GetBValue(text);
    draw(light > 3 * 128 ? RGB(24, 24, 24) : RGB(236, 236, 236));
    SetWindowRgn(Hwnd(), wide.release(), TRUE);
}

LRESULT DockedWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PaintDC paint(Hwnd());
        MemoryDC dc = CreateMemoryDC(paint.get());
        if (picture_ && dc) {
            SelectGuard bitmap(dc.get(), picture_.get());
            RECT client{};
            GetClientRect(Hwnd(), &client);
            BitBlt(paint.get(), 0, 0, client.right, client.bottom, dc.get(), 0, 0, SRCCOPY);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;  // the taskbar keeps its activation state
    case WM_LBUTTONUP:
        // Answered by the main window's own loop, never inside a message of the taskbar's.
        PostMessageW(main_, kClockNotifyMessage, 0, kClockDoubleClick);
        return 0;
    case WM_RBUTTONUP:
        PostMessageW(main_, kClockNotifyMessage, 0, kClockRightButton);
        return 0;
    case WM_TIMER:
        if (wParam == kFollowTimer) {
            TrackTip();
            if (++ticks_ % kTicksPerPlace != 0) return 0;
            Place();
            std::tm local{};
            if (showTime_ && ToLocalTime(Now(), &local) && local.tm_min != minute_) {
                placed_ = Box{};
                Place();
            }
        }
        return 0;
    case 0x02E3:  // WM_DPICHANGED_AFTERPARENT
        font_.reset();
        Place();
        return 0;
    case kSyncMessage:
        Sync();
        return 0;
    case kPlaceMessage:
        Place();
        return 0;
    case kEndMessage:
        DestroyWindow(Hwnd());
        return 0;
    case WM_DESTROY:
        KillTimer(Hwnd(), kFollowTimer);
        Unhook();
        if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
        tooltip_ = nullptr;
        // Undocked, or gone with the taskbar: the thread ends with its window (not with the
        // child that could not be drawn, before the window was handed over).
        if (shared_->hwnd.exchange(nullptr)) PostQuitMessage(0);
        break;
    default:
        break;
    }
    return CWindow::HandleMessage(message, wParam, lParam);
}

namespace {

DWORD WINAPI RunDockedWindow(void* parameter) {
    std::unique_ptr<std::shared_ptr<CTaskbarLunarWindow::Shared>> handed(
        static_cast<std::shared_ptr<CTaskbarLunarWindow::Shared>*>(parameter));
    const std::shared_ptr<CTaskbarLunarWindow::Shared> shared = *handed;
    DockedWindow window(shared);
    const bool made = window.Dock();
    SetEvent(shared->ready);
    if (!made) return 0;
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace

CTaskbarLunarWindow::CTaskbarLunarWindow() : shared_(std::make_shared<Shared>()) {}

CTaskbarLunarWindow::~CTaskbarLunarWindow() { Undock(); }

HWND CTaskbarLunarWindow::Hwnd() const { return shared_->hwnd; }

bool CTaskbarLunarWindow::Overlay() const { return shared_->overlay; }

LONG CTaskbarLunarWindow::FontHeight() const { return shared_->fontHeight; }

bool CTaskbarLunarWindow::Dock(HWND taskbar, HWND mainWindow) {
    Undock();
    if (!taskbar || !FindWindowExW(taskbar, nullptr, L"TrayNotifyWnd", nullptr)) return false;
    shared_->taskbar = taskbar;
    shared_->main = mainWindow;
    shared_->overlay = false;
    shared_->ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!shared_->ready) return false;
    auto* handed = new std::shared_ptr<Shared>(shared_);
    thread_ = CreateThread(nullptr, 0, RunDockedWindow, handed, 0, &threadId_);
    if (!thread_) {
        delete handed;
        threadId_ = 0;
    } else {
        // Made, or failed and ended.
        const HANDLE either[] = {shared_->ready, thread_};
        WaitForMultipleObjects(2, either, FALSE, INFINITE);
    }
    CloseHandle(shared_->ready);
    shared_->ready = nullptr;
    if (!Docked()) {
        Undock();
        return false;
    }
    taskbar_ = taskbar;
    return true;
}

void CTaskbarLunarWindow::Undock() {
    if (thread_) {
        if (HWND window = Hwnd()) {
            PostMessageW(window, kEndMessage, 0, 0);
        } else {
            PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        }
        if (WaitForSingleObject(thread_, kEndWaitMs) != WAIT_OBJECT_0) {
            // The thread keeps its own share of the state; the next dock starts afresh.
            auto fresh = std::make_shared<Shared>();
            std::lock_guard<std::mutex> hold(shared_->lock);
            fresh->lunar = shared_->lunar;
            fresh->tip = shared_->tip;
            fresh->look = shared_->look;
            fresh->showTime = shared_->showTime;
            shared_ = fresh;
        }
        CloseHandle(thread_);
        thread_ = nullptr;
        threadId_ = 0;
    }
    taskbar_ = nullptr;
}

void CTaskbarLunarWindow::Post(UINT message) {
    if (HWND window = Hwnd()) PostMessageW(window, message, 0, 0);
}

void CTaskbarLunarWindow::SetTexts(const std::string& lunar, const std::string& tip) {
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->lunar = lunar;
        shared_->tip = tip;
    }
    Post(kSyncMessage);
}

void CTaskbarLunarWindow::SetLook(const DockedLook& look) {
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->look = look;
    }
    Post(kSyncMessage);
}

void CTaskbarLunarWindow::SetShowTime(bool show) {
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->showTime = show;
    }
    Post(kSyncMessage);
}

void CTaskbarLunarWindow::Place() { Post(kPlaceMessage); }

}  // namespace rilo
