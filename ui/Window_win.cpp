#include "ui/Window_win.h"

#include <commctrl.h>

namespace rilo {

namespace {
// Identifies our subclass among others on the same window.
constexpr UINT_PTR kSubclassId = 0x52494C4F;
}  // namespace

HINSTANCE ResourceModule() {
    return GetModuleHandleW(nullptr);
}

void ForceForeground(HWND window) {
    if (!window) return;
    HWND foreground = GetForegroundWindow();
    // With no foreground window there is no input to attach to, and the system lets a window
    // come forward as it is; a tray menu needs that to take the keyboard and to close on a
    // click elsewhere.
    if (!foreground) {
        SetForegroundWindow(window);
        return;
    }
    const DWORD theirs = GetWindowThreadProcessId(foreground, nullptr);
    const DWORD ours = GetWindowThreadProcessId(window, nullptr);
    if (theirs == ours) return;
    AttachThreadInput(ours, theirs, TRUE);
    BringWindowToTop(window);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    AttachThreadInput(ours, theirs, FALSE);
}

// ---- CWindow ------------------------------------------------------------------------------

CWindow::~CWindow() {
    if (hwnd_ != nullptr) {
        // The derived part is gone already: unbind first so destruction messages go to the default.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        HWND hwnd = hwnd_;
        hwnd_ = nullptr;
        DestroyWindow(hwnd);
    }
}

bool CWindow::RegisterWindowClass(const wchar_t* className, UINT style, HCURSOR cursor,
                                  HBRUSH background, HICON icon) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = StaticWindowProc;
    wc.hInstance = ResourceModule();
    wc.hCursor = cursor != nullptr ? cursor : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = className;
    if (RegisterClassExW(&wc) != 0) {
        return true;
    }
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindow::CreateWindowObject(const wchar_t* className, const wchar_t* title, DWORD style,
                                 DWORD exStyle, int x, int y, int width, int height, HWND parent,
                                 HMENU menuOrId) {
    if (hwnd_ != nullptr) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menuOrId,
                           ResourceModule(), this);
}

void CWindow::DestroyWindowObject() {
    if (hwnd_ != nullptr) {
        DestroyWindow(hwnd_);
    }
}

CWindow* CWindow::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) {
        return nullptr;
    }
    // Only windows whose procedure is ours carry our pointer in their user data.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != StaticWindowProc) {
        return nullptr;
    }
    return reinterpret_cast<CWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultHandling(message, wParam, lParam);
}

LRESULT CWindow::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CWindow::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWindow* self = nullptr;
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        self = static_cast<CWindow*>(create->lpCreateParams);
        if (self != nullptr) {
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<CWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    const LRESULT result = self->HandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->OnFinalMessage();
    }
    return result;
}

// ---- CSubclass ----------------------------------------------------------------------------

CSubclass::~CSubclass() {
    Detach();
}

bool CSubclass::Attach(HWND hwnd) {
    if (hwnd == nullptr || hwnd_ != nullptr) {
        return false;
    }
    if (!SetWindowSubclass(hwnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        return false;
    }
    hwnd_ = hwnd;
    return true;
}

void CSubclass::Detach() {
    if (hwnd_ != nullptr) {
        RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
        hwnd_ = nullptr;
    }
}

CSubclass* CSubclass::FromHandle(HWND hwnd) {
    DWORD_PTR ref = 0;
    if (hwnd == nullptr || !GetWindowSubclass(hwnd, SubclassProc, kSubclassId, &ref)) {
        return nullptr;
    }
    return reinterpret_cast<CSubclass*>(ref);
}

LRESULT CSubclass::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultHandling(message, wParam, lParam);
}

LRESULT CSubclass::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CSubclass::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR refData) {
    auto* self = reinterpret_cast<CSubclass*>(refData);
    if (self == nullptr || self->hwnd_ != hwnd) {
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    const LRESULT result = self->HandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        self->Detach();
    }
    return result;
}

RECT MonitorAreaOf(const RECT& place) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcMonitor;
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    return desktop;
}

HWND WheelTarget(HWND focus, POINT screen) {
    HWND under = WindowFromPoint(screen);
    if (under == nullptr || GetWindowThreadProcessId(under, nullptr) != GetCurrentThreadId()) return focus;
    return under;
}

}  // namespace rilo
