// The drawing helpers on real device contexts, checked pixel by pixel against the portable forms.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/DibCanvas_win.h"
#include "tests/support/TestFiles.h"
#include "ui/Gdi_win.h"
#include "ui/Drawing.h"
#include "ui/SkinBitmap_win.h"

namespace rilo {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A black canvas that takes and gives whole pictures.
class Canvas : public test::DibCanvas {
public:
    Canvas(int width, int height) : DibCanvas(width, height) {}
    explicit Canvas(const PixelBuffer& picture) : Canvas(picture.width(), picture.height()) { Draw(picture); }

    void Draw(const PixelBuffer& picture) {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) ::SetPixelV(dc(), x, y, picture.At(x, y));
        }
    }
    PixelBuffer Read() const {
        ::GdiFlush();
        PixelBuffer picture(width(), height());
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) picture.WritePixel(x, y, ::GetPixel(dc(), x, y));
        }
        return picture;
    }
};

// A device-dependent bitmap of the screen's kind holding `picture`, like LoadImage gives.
SkinBitmap ScreenBitmap(const PixelBuffer& picture) {
    WindowDC screen(nullptr);
    SkinBitmap bitmap(::CreateCompatibleBitmap(screen.get(), picture.width(), picture.height()));
    MemoryDC dc = CreateMemoryDC(screen.get());
    SelectGuard selected(dc.get(), bitmap.get());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) ::SetPixelV(dc.get(), x, y, picture.At(x, y));
    }
    return bitmap;
}

// A stripy picture with a few key pixels, so every stretch shows where each pixel came from.
PixelBuffer Pattern(int width, int height, std::uint32_t key) {
    PixelBuffer picture(width, height);
    const COLORREF colours[] = {kRed, kGreen, kBlue, RGB(10, 20, 30), kWhite, RGB(200, 100, 50)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.WritePixel(x, y, (x + 2 * y) % 5 == 3 ? key : colours[(x * 7 + y * 3) % 6]);
        }
    }
    return picture;
}

TEST(DrawOnDeviceContext, TransparentStretchMatchesThePortableForm) {
    struct Case {
        const char* name;
        int x, y, w, h, sx, sy, sw, sh;
    };
    const Case cases[] = {
        {"own size", 2, 3, 6, 5, 0, 0, 6, 5},
        {"part of the source", 0, 0, 3, 2, 2, 1, 3, 2},
        {"twice as large", 1, 1, 12, 10, 0, 0, 6, 5},
        {"three times as wide", 0, 2, 18, 5, 0, 0, 6, 5},
        {"partly off the target", -2, -1, 6, 5, 0, 0, 6, 5},
        {"source block past the source's edge", 1, 1, 8, 5, 2, 0, 8, 5},
    };
    const PixelBuffer source = Pattern(6, 5, kMagenta);
    const PixelBuffer background = Pattern(20, 12, kBlack);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer expected = background;
        ASSERT_TRUE(TransparentStretch(expected, c.x, c.y, c.w, c.h, source, c.sx, c.sy, c.sw, c.sh, kMagenta));
        ASSERT_NE(expected, background);

        Canvas from(source), onto(background);
        EXPECT_TRUE(TransparentStretch(onto.dc(), c.x, c.y, c.w, c.h, from.dc(), c.sx, c.sy, c.sw, c.sh, kMagenta));
        EXPECT_EQ(onto.Read(), expected);
    }
}

TEST(DrawOnDeviceContext, TransparentStretchOfNothingOrAllKeyLeavesTheTarget) {
    const PixelBuffer background = Pattern(8, 8, kBlack);
    Canvas allKey(PixelBuffer(4, 4, kMagenta)), plain(Pattern(4, 4, kBlack)), onto(background);
    EXPECT_TRUE(TransparentStretch(onto.dc(), 0, 0, 8, 8, allKey.dc(), 0, 0, 4, 4, kMagenta));
    EXPECT_FALSE(TransparentStretch(onto.dc(), 0, 0, 0, 8, plain.dc(), 0, 0, 4, 4, kMagenta));
    EXPECT_FALSE(TransparentStretch(onto.dc(), 0, 0, 8, 8, plain.dc(), 0, 0, 4, -1, kMagenta));
    EXPECT_EQ(onto.Read(), background);
}

TEST(DrawOnDeviceContext, TransparentStretchLeavesTheTargetsSettings) {
    Canvas from(Pattern(4, 4, kMagenta)), onto(8, 8);
    ::SetBkColor(onto.dc(), RGB(1, 2, 3));
    ::SetTextColor(onto.dc(), RGB(4, 5, 6));
    ::SetStretchBltMode(onto.dc(), HALFTONE);
    EXPECT_TRUE(TransparentStretch(onto.dc(), 0, 0, 8, 8, from.dc(), 0, 0, 4, 4, kMagenta));
    EXPECT_EQ(::GetBkColor(onto.dc()), RGB(1, 2, 3));
    EXPECT_EQ(::GetTextColor(onto.dc()), RGB(4, 5, 6));
    EXPECT_EQ(::GetStretchBltMode(onto.dc()), HALFTONE);
}

TEST(DrawOnDeviceContext, SmoothLineEqualsTheBufferForm) {
    struct Case {
        int x0, y0, x1, y1;
        std::int32_t background;
    };
    const Case cases[] = {
        {5, 5, 5, 9, kBlendWithPixelBeneath}, {1, 2, 4, 14, kBlendWithPixelBeneath},
        {14, 1, 2, 6, kBlendWithPixelBeneath}, {0, 15, 15, 0, kBlendWithPixelBeneath},
        {3, 1, 9, 13, static_cast<std::int32_t>(kWhite)}, {-3, 4, 20, 9, kBlendWithPixelBeneath},
    };
    const PixelBuffer background = Pattern(16, 16, kBlack);
    for (const Case& c : cases) {
        PixelBuffer expected = background;
        DrawSmoothLine(expected, c.x0, c.y0, c.x1, c.y1, RGB(250, 200, 20), c.background);
        Canvas canvas(background);
        DrawSmoothLine(canvas.dc(), c.x0, c.y0, c.x1, c.y1, RGB(250, 200, 20), c.background);
        EXPECT_EQ(canvas.Read(), expected) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
    }
}

// 10 x 10, red in its top-left corner and green elsewhere, so every tile's origin shows.
PixelBuffer TilePicture() {
    PixelBuffer tile(10, 10, kGreen);
    tile.WritePixel(0, 0, kRed);
    return tile;
}

TEST(DrawOnDeviceContext, TileBitmapCoversTheRectangle) {
    const SkinBitmap tile = ScreenBitmap(TilePicture());
    Canvas canvas(PixelBuffer(40, 20, kWhite));
    TileBitmap(tile, canvas.dc(), 0, 0, 25, 10);

    PixelBuffer expected(40, 20, kWhite);
    for (int left : {0, 10, 20}) {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) expected.WritePixel(left + x, y, TilePicture().At(x, y));
        }
    }
    EXPECT_EQ(canvas.Read(), expected);

    Canvas untouched(PixelBuffer(8, 8, kWhite));
    TileBitmap(SkinBitmap(), untouched.dc(), 0, 0, 8, 8);  // an empty holder draws nothing
    EXPECT_EQ(untouched.Read(), PixelBuffer(8, 8, kWhite));
}

TEST(DrawOnDeviceContext, BitmapAtItsOwnSizeWithAndWithoutKey) {
    PixelBuffer picture = Pattern(5, 4, kMagenta);
    const SkinBitmap bitmap = ScreenBitmap(picture);
    EXPECT_EQ(BitmapSize(bitmap).cx, 5);
    EXPECT_EQ(BitmapSize(bitmap).cy, 4);
    EXPECT_EQ(BitmapSize(SkinBitmap()).cx, 0);

    PixelBuffer plain(9, 9, kBlack);
    TransparentStretch(plain, 3, 2, 5, 4, picture, 0, 0, 5, 4, RGB(1, 1, 1));  // no key: a plain copy
    PixelBuffer keyed(9, 9, kBlack);
    TransparentStretch(keyed, 3, 2, 5, 4, picture, 0, 0, 5, 4, kMagenta);

    Canvas plainCanvas(PixelBuffer(9, 9, kBlack)), keyedCanvas(PixelBuffer(9, 9, kBlack));
    EXPECT_TRUE(DrawBitmapAt(bitmap, plainCanvas.dc(), 3, 2));
    EXPECT_TRUE(DrawBitmapKeyed(bitmap, keyedCanvas.dc(), 3, 2, kMagenta));
    EXPECT_EQ(plainCanvas.Read(), plain);
    EXPECT_EQ(keyedCanvas.Read(), keyed);
    EXPECT_FALSE(DrawBitmapAt(SkinBitmap(), plainCanvas.dc(), 0, 0));
    EXPECT_FALSE(DrawBitmapKeyed(SkinBitmap(), plainCanvas.dc(), 0, 0, kMagenta));

    // Prepared once, the same pixels on every draw.
    KeyedBitmap prepared;
    ASSERT_TRUE(prepared.Prepare(bitmap, kMagenta));
    for (int draw = 0; draw < 2; ++draw) {
        Canvas preparedCanvas(PixelBuffer(9, 9, kBlack));
        EXPECT_TRUE(prepared.Draw(preparedCanvas.dc(), 3, 2));
        EXPECT_EQ(preparedCanvas.Read(), keyed);
    }
    KeyedBitmap empty;
    EXPECT_FALSE(empty.Prepare(SkinBitmap(), kMagenta));
    EXPECT_FALSE(empty.Draw(plainCanvas.dc(), 0, 0));
}

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A 24-bit BMP file, rows bottom-up and padded to four bytes.
std::string BmpFile(const PixelBuffer& picture) {
    const int rowBytes = (picture.width() * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * picture.height());
    std::string bytes = "BM";
    PutLittleEndian(bytes, 54 + pixelBytes, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, 54, 4);
    PutLittleEndian(bytes, 40, 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(picture.width()), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(picture.height()), 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, 24, 2);
    PutLittleEndian(bytes, 0, 4);  // BI_RGB
    PutLittleEndian(bytes, pixelBytes, 4);
    PutLittleEndian(bytes, 2835, 4);
    PutLittleEndian(bytes, 2835, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, 0, 4);
    for (int y = picture.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t c = picture.At(x, y);
            row += {static_cast<char>(BlueOf(c)), static_cast<char>(GreenOf(c)), static_cast<char>(RedOf(c))};
        }
        row.resize(static_cast<std::size_t>(rowBytes), '\0');
        bytes += row;
    }
    return bytes;
}

std::wstring WidePath(const std::string& utf8) { return std::filesystem::u8path(utf8).wstring(); }

PixelBuffer Drawn(const SkinBitmap& bitmap) {
    const SIZE size = BitmapSize(bitmap);
    Canvas canvas(size.cx, size.cy);
    EXPECT_TRUE(DrawBitmapAt(bitmap, canvas.dc(), 0, 0));
    return canvas.Read();
}

TEST(SkinBitmap, LoadsABmpFileAndKeepsItWhenTheNextLoadFails) {
    test::TempDir dir;
    const PixelBuffer picture = Pattern(3, 2, kMagenta);  // 9-byte rows: padding matters
    dir.Write("face.bmp", BmpFile(picture));
    dir.Write("broken.bmp", "BM this is not a bitmap");

    SkinBitmap holder;
    ASSERT_TRUE(LoadBitmapFile(holder, WidePath(dir.File("face.bmp"))));
    EXPECT_EQ(Drawn(holder), picture);

    const HBITMAP kept = holder.get();
    EXPECT_FALSE(LoadBitmapFile(holder, WidePath(dir.File("missing.bmp"))));
    EXPECT_FALSE(LoadBitmapFile(holder, WidePath(dir.File("broken.bmp"))));
    EXPECT_EQ(holder.get(), kept);
    EXPECT_EQ(Drawn(holder), picture);

    // A successful load replaces the old picture and deletes it.
    dir.Write("other.bmp", BmpFile(PixelBuffer(4, 1, kBlue)));
    ASSERT_TRUE(LoadBitmapFile(holder, WidePath(dir.File("other.bmp"))));
    EXPECT_EQ(Drawn(holder), PixelBuffer(4, 1, kBlue));
    EXPECT_EQ(::GetObjectType(kept), 0u);
}

TEST(SkinBitmap, MissingResourceLeavesTheHolderEmpty) {
    SkinBitmap holder = ScreenBitmap(PixelBuffer(2, 2, kRed));
    const HBITMAP old = holder.get();
    EXPECT_FALSE(LoadBitmapResource(holder, 4321));
    EXPECT_FALSE(holder);
    EXPECT_EQ(::GetObjectType(old), 0u);  // deleted, not leaked
}

TEST(GdiOwners, OneOwnerDeletesOnce) {
    BrushHandle brush(::CreateSolidBrush(kRed));
    const HBRUSH handle = brush.get();
    BrushHandle moved = std::move(brush);
    EXPECT_FALSE(brush);
    EXPECT_EQ(moved.get(), handle);
    EXPECT_EQ(::GetObjectType(handle), static_cast<DWORD>(OBJ_BRUSH));
    moved = BrushHandle(::CreateSolidBrush(kGreen));
    EXPECT_EQ(::GetObjectType(handle), 0u);

    RegionHandle region(::CreateRectRgn(0, 0, 4, 4));
    const HRGN given = region.release();
    EXPECT_FALSE(region);
    EXPECT_EQ(::GetObjectType(given), static_cast<DWORD>(OBJ_REGION));
    ::DeleteObject(given);
}

TEST(GdiOwners, SelectGuardPutsThePreviousObjectBack) {
    MemoryDC dc = CreateMemoryDC(nullptr);
    const HGDIOBJ original = ::GetCurrentObject(dc.get(), OBJ_PEN);
    PenHandle pen(::CreatePen(PS_SOLID, 1, kBlue));
    {
        SelectGuard selected(dc.get(), pen.get());
        EXPECT_TRUE(selected.selected());
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
        SelectGuard handedOn = std::move(selected);
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
    }
    EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_PEN), original);
}

TEST(GdiOwners, WindowDcGoesBackToItsWindow) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    {
        WindowDC dc(window);
        ASSERT_TRUE(dc);
        EXPECT_EQ(dc.window(), window);
        EXPECT_EQ(::WindowFromDC(dc.get()), window);
        WindowDC moved = std::move(dc);
        EXPECT_FALSE(dc);
        EXPECT_EQ(moved.window(), window);
    }
    ::DestroyWindow(window);
}

}  // namespace
}  // namespace rilo
