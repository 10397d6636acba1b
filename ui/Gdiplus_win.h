// GDI+, which decodes the pictures the program shows, for as long as its owner lives.
#pragma once

#include <windows.h>

namespace rilo {

// Starts GDI+ when made and shuts it down when it goes. The application holds one around the life
// of its windows; a test or benchmark that makes a picture-loading window without the application
// holds its own. Windows that decode pictures must be gone before the owner is.
class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();

    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

    bool Started() const { return started_; }
    // Whether some owner holds GDI+ started now; decoding without it fails.
    static bool Running();

private:
    ULONG_PTR token_ = 0;
    bool started_ = false;
};

}  // namespace rilo
