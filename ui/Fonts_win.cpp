#include "ui/Fonts_win.h"

#include "ui/Dpi_win.h"

namespace rilo {

FontHandle PointFont(int points, const wchar_t* face, BYTE charset) {
    return FontForDpi(points, face, ScreenDpi(), charset);
}

namespace {

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

bool FaceExists(const wchar_t* face) {
    LOGFONTW look{};
    look.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(look.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    EnumFontFamiliesExW(screen, &look, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

FontHandle DayNumberFont(int points, UINT dpi) {
    if (FaceExists(L"Arial Black")) return FontForDpi(points, L"Arial Black", dpi, DEFAULT_CHARSET);
    for (const wchar_t* face : {L"Arial", L"Tahoma"}) {
        if (FaceExists(face)) return FontForDpi(points, face, dpi, DEFAULT_CHARSET, FW_BLACK);
    }
    return FontForDpi(points, nullptr, dpi, DEFAULT_CHARSET, FW_BLACK, DEFAULT_PITCH | FF_SWISS);
}

}  // namespace rilo
