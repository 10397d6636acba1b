// Skin bitmaps and the drawing helpers of the skinned windows, on device contexts and
// device-dependent bitmaps. None of them keeps state between calls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "ui/Gdi_win.h"
#include "ui/Drawing.h"

namespace rilo {

// Holds at most one bitmap and deletes it when it gets another or goes.
using SkinBitmap = BitmapHandle;

// Loads a BMP file. On failure the holder keeps the picture it had.
bool LoadBitmapFile(SkinBitmap& holder, const std::wstring& path);
// Empties the holder, then loads bitmap resource `id` of `module` (the program's by default);
// the holder stays empty when there is no such resource.
bool LoadBitmapResource(SkinBitmap& holder, int id, HINSTANCE module = nullptr);

// Width and height in pixels; 0 x 0 for an empty holder.
SIZE BitmapSize(const SkinBitmap& holder);

// The whole bitmap at (x, y) at its own size.
bool DrawBitmapAt(const SkinBitmap& holder, HDC target, int x, int y);
// The same, leaving out the pixels of `key`.
bool DrawBitmapKeyed(const SkinBitmap& holder, HDC target, int x, int y, COLORREF key);
// A bitmap made ready once for drawing without its key colour, for pictures drawn many times
// per paint: each draw is two blits, where DrawBitmapKeyed builds its mask every time.
class KeyedBitmap {
public:
    // False, and empty, when the picture is empty or the mask cannot be made.
    bool Prepare(const SkinBitmap& picture, COLORREF key);
    // The picture at (x, y) at its own size, pixels of the key left out; false when empty.
    bool Draw(HDC target, int x, int y) const;
    SIZE Size() const { return size_; }

private:
    SIZE size_{0, 0};
    BitmapHandle mask_;    // 1 where the key was
    BitmapHandle colour_;  // the picture with its key pixels black
    MemoryDC maskDC_;
    MemoryDC colourDC_;
    SelectGuard maskSelected_{nullptr, nullptr};
    SelectGuard colourSelected_{nullptr, nullptr};
};

// Copies of the bitmap from (left, top) rightward and downward while they start inside the
// rectangle; the last ones may reach past right and bottom.
void TileBitmap(const SkinBitmap& holder, HDC target, int left, int top, int right, int bottom);

// Stretches the sw x sh block at (sx, sy) of `source` onto w x h at (x, y) of `target`, each target
// pixel taking one source pixel. Key-coloured source pixels, and places outside the source's
// bitmap, leave the target unchanged; all others replace it. False, with nothing drawn, when a
// size is 0 or less or a temporary bitmap or context cannot be made.
bool TransparentStretch(HDC target, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                        COLORREF key);

// The anti-aliased line of Drawing.h on a device context: one GetPixel and one SetPixel per pixel,
// so for short lines only. A negative background blends with the pixels already there.
void DrawSmoothLine(HDC target, int x0, int y0, int x1, int y1, COLORREF line,
                    std::int32_t background = kBlendWithPixelBeneath);

}  // namespace rilo
