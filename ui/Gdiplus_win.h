// GDI+, which decodes the pictures the program shows. It is loaded and started on the first
// picture, not at start: the library and what it pulls in cost the start more than a picture.
#pragma once

#include <windows.h>

#include <string>

namespace rilo {

// Starts GDI+ when made and shuts it down when it goes. A test or benchmark that decodes
// pictures without the application may hold one around its windows.
class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();

    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

    bool Started() const { return started_; }
    // Whether some owner holds GDI+ started now.
    static bool Running();

private:
    ULONG_PTR token_ = 0;
    bool started_ = false;
};

// The picture file as a bitmap on `background` (for its transparent parts), GDI+ started for the
// rest of the run where no owner holds it; null when the file does not decode or GDI+ cannot be
// had. The caller owns the bitmap.
HBITMAP DecodePicture(const std::wstring& path, COLORREF background);
// Shuts down what DecodePicture started; the application's last step, once its windows are gone.
void EndPictureDecoding();

}  // namespace rilo
