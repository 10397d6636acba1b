// Owners for GDI objects and device contexts: each handle has exactly one owner, which releases it
// the way it was obtained. Copying is deleted (a copy would release the handle twice); moving hands
// the handle on.
//
// Borrowed handles stay plain handles. In particular a font received through WM_SETFONT belongs to
// whoever sent it (usually the dialog manager, which deletes it with the dialog): keep it as a bare
// HFONT and never put it into a FontHandle. The same holds for stock objects and for any handle a
// window or control gives out through a query message.
#pragma once

#include <windows.h>

#include <utility>

namespace rilo {

// One owned handle; `Release` is a stateless function object called once with a non-null handle.
template <typename Handle, typename Release>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Releases the held handle (if any) and takes `handle`.
    void reset(Handle handle = nullptr) {
        Handle old = std::exchange(handle_, handle);
        if (old) Release()(old);
    }
    // Gives the handle up without releasing it, e.g. to SetWindowRgn, which then owns the region.
    Handle release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_ = nullptr;
};

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
struct DeleteDeviceContext {
    void operator()(HDC dc) const { ::DeleteDC(dc); }
};
struct DestroyIconHandle {
    void operator()(HICON icon) const { ::DestroyIcon(icon); }
};

// A GDI object must not be selected into any device context when its owner deletes it: declare the
// owner before the SelectGuard that selects it, so the guard puts the old object back first.
using FontHandle = UniqueHandle<HFONT, DeleteGdiObject>;
using BitmapHandle = UniqueHandle<HBITMAP, DeleteGdiObject>;
using BrushHandle = UniqueHandle<HBRUSH, DeleteGdiObject>;
using PenHandle = UniqueHandle<HPEN, DeleteGdiObject>;
using RegionHandle = UniqueHandle<HRGN, DeleteGdiObject>;
// Icons from CreateIconIndirect, CopyImage or LoadImage without LR_SHARED; shared icons are borrowed.
using IconHandle = UniqueHandle<HICON, DestroyIconHandle>;

// A device context of CreateCompatibleDC / CreateDC, freed with DeleteDC.
using MemoryDC = UniqueHandle<HDC, DeleteDeviceContext>;
inline MemoryDC CreateMemoryDC(HDC compatibleWith) { return MemoryDC(::CreateCompatibleDC(compatibleWith)); }

// GetDC / ReleaseDC: the context goes back to the window it came from.
class WindowDC {
public:
    WindowDC() = default;
    explicit WindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDC() { reset(); }

    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    WindowDC(WindowDC&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDC& operator=(WindowDC&& other) noexcept {
        if (this != &other) {
            reset();
            window_ = std::exchange(other.window_, nullptr);
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }

    HDC get() const { return dc_; }
    HWND window() const { return window_; }
    explicit operator bool() const { return dc_ != nullptr; }

    void reset() {
        if (dc_) ::ReleaseDC(window_, dc_);
        window_ = nullptr;
        dc_ = nullptr;
    }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};

// BeginPaint / EndPaint for one WM_PAINT; lives on the handler's stack only.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window) { dc_ = ::BeginPaint(window_, &paint_); }
    ~PaintDC() { ::EndPaint(window_, &paint_); }

    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    HDC get() const { return dc_; }
    const RECT& dirty() const { return paint_.rcPaint; }
    bool eraseBackground() const { return paint_.fErase != FALSE; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

// Fills a rectangle with a solid colour without making a brush.
inline void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    const COLORREF old = ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

// Selects a font, bitmap, brush or pen into a device context and puts the previous one back at the
// end of the scope. The guard owns neither the context nor the object. Not for regions: selecting a
// region copies it as the clip region and returns no previous object.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectGuard() { restore(); }

    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    SelectGuard(SelectGuard&& other) noexcept
        : dc_(std::exchange(other.dc_, nullptr)), previous_(std::exchange(other.previous_, nullptr)) {}
    SelectGuard& operator=(SelectGuard&& other) noexcept {
        if (this != &other) {
            restore();
            dc_ = std::exchange(other.dc_, nullptr);
            previous_ = std::exchange(other.previous_, nullptr);
        }
        return *this;
    }

    // False when the selection failed (nothing to put back then).
    bool selected() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

    // Puts the previous object back now, e.g. before the selected object is deleted or handed on.
    void restore() {
        if (dc_ && selected()) ::SelectObject(dc_, previous_);
        dc_ = nullptr;
        previous_ = nullptr;
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace rilo
