// Fonts by point size at the screen's resolution.
#pragma once

#include <windows.h>

#include "ui/Gdi_win.h"

namespace rilo {

// A normal-weight font of `points` on the screen; Chinese faces want GB2312_CHARSET.
FontHandle PointFont(int points, const wchar_t* face, BYTE charset = GB2312_CHARSET);

}  // namespace rilo
