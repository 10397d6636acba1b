// The month grid's background picture: a file decoded once through GDI+ and stretched under the
// days on every paint, the four built-in pictures, the file chooser and the on/off switch.
#pragma once

#include <windows.h>

#include <string>

#include "store/Settings.h"
#include "ui/Gdi_win.h"

namespace rilo {

// The built-in picture of a picture menu command, relative to the program directory; nullptr
// for any other command.
const wchar_t* BuiltInPicture(int command);

class CBackgroundPicture {
public:
    const std::wstring& Path() const { return path_; }
    bool HasBitmap() const { return static_cast<bool>(bitmap_); }

    // The stored picture at start: kept when its file is there, forgotten otherwise.
    void Open(const std::wstring& path);
    // A picture stored by anyone while it shows: true when it was taken.
    bool Follow(const SettingsRecord& after);
    // The picture of `path` taken, with `next` saying so: shown when its file is there (true),
    // otherwise none and turned off.
    bool Take(const std::wstring& path, SettingsRecord& next);
    // Turns the picture on or off; without one it stays off.
    void Toggle();
    // The chooser for a picture file, starting at the present one.
    bool ChooseFile(HWND owner, std::wstring* file) const;
    // Stretched over the rectangle when there is one to show.
    void Stretch(HDC dc, int x, int y, int width, int height) const;

private:
    // False when the file cannot be read. A file that exists but does not decode leaves the
    // picture on with nothing to draw.
    bool Load(const std::wstring& path);

    std::wstring path_;
    BitmapHandle bitmap_;  // decoded once, stretched on every paint
};

}  // namespace rilo
