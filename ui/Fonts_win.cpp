#include "ui/Fonts_win.h"

#include "ui/Dpi_win.h"

namespace rilo {

FontHandle PointFont(int points, const wchar_t* face, BYTE charset) {
    return FontForDpi(points, face, ScreenDpi(), charset);
}

}  // namespace rilo
