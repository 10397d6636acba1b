// Window base class: one static window procedure finds the object of every window.
#pragma once

#include <windows.h>

namespace rilo {

// A window object owns at most one window. The static procedure binds `this` from
// lpCreateParams at WM_NCCREATE and unbinds at WM_NCDESTROY; everything in between reaches
// HandleMessage. Messages sent before WM_NCCREATE (WM_GETMINMAXINFO) go to DefWindowProcW.
class CWindow {
public:
    CWindow() = default;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;
    virtual ~CWindow();  // destroys a window that still exists, without calling back into it

    // Registers a class whose procedure is the static one; registering an existing name
    // again succeeds. Returns false with the system's error otherwise.
    static bool RegisterWindowClass(const wchar_t* className, UINT style = CS_DBLCLKS,
                                    HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                    HICON icon = nullptr);

    // Creates the window of a class registered above; nullptr on failure (GetLastError).
    HWND CreateWindowObject(const wchar_t* className, const wchar_t* title, DWORD style,
                            DWORD exStyle, int x, int y, int width, int height, HWND parent,
                            HMENU menuOrId = nullptr);
    void DestroyWindowObject();

    HWND Hwnd() const { return hwnd_; }
    // The object bound to a window of ours, or nullptr.
    static CWindow* FromHandle(HWND hwnd);

protected:
    // Unhandled messages end in DefaultHandling.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after WM_NCDESTROY, with the object unbound; a self-owning window deletes itself here.
    virtual void OnFinalMessage() {}

private:
    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
};

// Subclass of a window made elsewhere (a control of a dialog template, a system class),
// through SetWindowSubclass: the previous procedure is kept by the system per window, never
// in a variable of ours. Detaches itself when the window is destroyed.
class CSubclass {
public:
    CSubclass() = default;
    CSubclass(const CSubclass&) = delete;
    CSubclass& operator=(const CSubclass&) = delete;
    virtual ~CSubclass();

    bool Attach(HWND hwnd);
    void Detach();
    HWND Hwnd() const { return hwnd_; }
    // The object subclassing a window through this class, or nullptr.
    static CSubclass* FromHandle(HWND hwnd);

protected:
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR refData);

    HWND hwnd_ = nullptr;
};

// The window a wheel turned at `screen` (screen coordinates) should reach. The system gives
// the wheel to the focus window; people expect the window under the pointer to turn, so that one
// when it belongs to this thread, else `focus`.
HWND WheelTarget(HWND focus, POINT screen);

// The rectangle of the monitor that holds most of `place` (screen coordinates), or of the monitor
// nearest it when it is on none: where a stored place is pulled back onto. The primary monitor's
// when the system cannot say.
RECT MonitorAreaOf(const RECT& place);

// The module that holds the program's resources.
HINSTANCE ResourceModule();

// Brings `window` in front of the present foreground window by attaching thread input; does
// nothing when that window belongs to the window's own thread, and without one simply makes
// `window` the foreground window.
void ForceForeground(HWND window);

}  // namespace rilo
