// Fonts by point size at the screen's resolution.
#pragma once

#include <windows.h>

#include "ui/Gdi_win.h"

namespace rilo {

// A normal-weight font of `points` on the screen; Chinese faces want GB2312_CHARSET.
FontHandle PointFont(int points, const wchar_t* face, BYTE charset = GB2312_CHARSET);

// True when the system has a font family of that name, so that no other face stands in.
bool FaceExists(const wchar_t* face);
// The heavy face of the day numbers at `points` and `dpi`: "Arial Black" where the system has
// it, else the first of Arial and Tahoma it has at the black weight, else any face at that weight;
// never whatever the font mapper finds for a name it does not know.
FontHandle DayNumberFont(int points, UINT dpi);

}  // namespace rilo
