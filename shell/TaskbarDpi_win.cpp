#include "shell/TaskbarDpi_win.h"

#include "ui/Gdi_win.h"
#include "ui/LateLibrary_win.h"

namespace rilo {

namespace {

int ScreenDpi() {
    WindowDC screen(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

}  // namespace

int WindowDpi(HWND window) {
    // Windows 10 1607 and later; the DC's resolution before that and under Wine's older releases.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto call = LateFunction<DpiForWindow>(L"user32.dll", "GetDpiForWindow");
    if (call && window) {
        if (const UINT dpi = call(window)) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

int SmallIconPixels(int dpi) {
    using MetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto call = LateFunction<MetricsForDpi>(L"user32.dll", "GetSystemMetricsForDpi");
    if (call) {
        if (const int side = call(SM_CXSMICON, static_cast<UINT>(dpi))) return side;
    }
    return MulDiv(GetSystemMetrics(SM_CXSMICON), dpi, ScreenDpi());
}

}  // namespace rilo
