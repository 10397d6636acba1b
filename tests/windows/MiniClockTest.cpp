// The mini clock window on real device contexts: hands, digit pieces, region, menu, placement.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "resources/resource.h"
#include "store/Settings.h"
#include "store/Skins.h"
#include "tests/support/DibCanvas_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/Gdi_win.h"
#include "ui/Menu_win.h"
#include "ui/WideText_win.h"
#include "ui/Drawing.h"
#include "ui/Dpi_win.h"
#include "widgets/MiniClock_win.h"

namespace rilo {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

std::string BmpFile(const PixelBuffer& picture) {
    const int width = picture.width();
    const int height = picture.height();
    const int stride = (width * 3 + 3) & ~3;
    std::string data(static_cast<std::size_t>(stride) * height, '\0');
    for (int y = 0; y < height; ++y) {
        char* row = &data[static_cast<std::size_t>(height - 1 - y) * stride];
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = picture.At(x, y);
            row[x * 3] = static_cast<char>(BlueOf(c));
            row[x * 3 + 1] = static_cast<char>(GreenOf(c));
            row[x * 3 + 2] = static_cast<char>(RedOf(c));
        }
    }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(data.size());
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    return std::string(reinterpret_cast<const char*>(&file), sizeof file) +
           std::string(reinterpret_cast<const char*>(&info), sizeof info) + data;
}

using Canvas = test::DibCanvas;

// Skin files in a scratch program directory, the skin list and the settings the clock reads.
class MiniClockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Settings();
        std::filesystem::create_directories(std::filesystem::u8path(dir_.File("skin")));

        // White face, a magenta corner triangle and one magenta speck inside.
        PixelBuffer face(100, 100, kWhite);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x + y < 6; ++x) face.WritePixel(x, y, kMagenta);
        }
        face.WritePixel(20, 80, kMagenta);
        dir_.Write("skin/face.bmp", BmpFile(face));

        // Grey digital face with the box marked at (10, 10); the strip's colour names its column.
        PixelBuffer digital(130, 45, RGB(200, 200, 200));
        digital.WritePixel(0, 0, kMagenta);
        for (int y = 10; y < 35; ++y) {
            digital.WritePixel(10, y, 0);
            digital.WritePixel(119, y, 0);
        }
        dir_.Write("skin/digital.bmp", BmpFile(digital));
        PixelBuffer strip(kDigitStripWidth, kDigitBoxHeight);
        for (int y = 0; y < kDigitBoxHeight; ++y) {
            for (int x = 0; x < kDigitStripWidth; ++x) strip.WritePixel(x, y, RGB(x, 100, 50 + y));
        }
        dir_.Write("skin/digital.bmpb", BmpFile(strip));

        Skins().Clear();
        AddSkin(0, 1, 0, "青瓷", "face.bmp");
        AddSkin(1, 7, 0, "Lost", "missing.bmp");
        AddSkin(2, 4, 1, "夜光", "digital.bmp");

        SettingsRecord& s = Settings();
        s.s_clockskin = 1;
        s.s_hourcolor = kRed;
        s.s_minutecolor = kGreen;
        s.s_secondcolor = kBlue;
        s.s_clocktransparency = 3;
        s.s_showclock = 0;
    }
    void TearDown() override {
        Skins().Clear();
        Settings() = saved_;
    }

    static void AddSkin(int position, int id, int kind, const char* name, const char* file) {
        auto skin = std::make_unique<SkinRecord>();
        skin->id = id;
        skin->kind = kind;
        skin->name = name;
        skin->file = file;
        Skins().Insert(position, std::move(skin));
    }

    MiniClockEnvironment Environment() const {
        MiniClockEnvironment environment;
        environment.programDirectory = std::filesystem::u8path(dir_.path()).wstring() + L"\\";
        environment.profilePath = std::filesystem::u8path(dir_.File("RiloCalendar.ini")).wstring();
        return environment;
    }

    std::unique_ptr<CMiniClockWnd> Created() {
        auto clock = std::make_unique<CMiniClockWnd>(Environment());
        EXPECT_EQ(clock->LoadClockSkin(), 1);
        EXPECT_EQ(clock->CreateMiniClock(), 1);
        return clock;
    }

    test::TempDir dir_;
    SettingsRecord saved_;
};

TEST_F(MiniClockFixture, HandsAtThreeOClockAndThirtySeconds) {
    auto clock = Created();
    Canvas canvas(100, 100, RGB(9, 9, 9));
    clock->DrawAnalogue(canvas.dc(), 3, 0, 30);

    // Minute hand straight up: (50, 11) ... (50, 45), in its own colour along its axis.
    for (int y = 11; y <= 45; ++y) EXPECT_EQ(canvas.At(50, y), kGreen) << y;
    EXPECT_EQ(canvas.At(50, 10), kWhite);
    // Hour hand straight right: (55, 50) ... (78, 50).
    for (int x = 55; x <= 78; ++x) EXPECT_EQ(canvas.At(x, 50), kRed) << x;
    EXPECT_EQ(canvas.At(79, 50), kWhite);
    // Second hand straight down, two pixels wide: columns 50 and 51, rows 55 ... 85.
    for (int y = 55; y <= 85; ++y) {
        EXPECT_EQ(canvas.At(50, y), kBlue) << y;
        EXPECT_EQ(canvas.At(51, y), kBlue) << y;
    }
    EXPECT_EQ(canvas.At(50, 86), kWhite);
    EXPECT_EQ(canvas.At(52, 70), kWhite);
    // The fanned base is blended: next to the minute hand's axis the pixels are green-tinted.
    const COLORREF beside = canvas.At(49, 40);
    EXPECT_NE(beside, kWhite);
    EXPECT_NE(beside, kGreen);
    // The face picture is copied whole; the window's region is what hides the key colour.
    EXPECT_EQ(canvas.At(0, 0), kMagenta);

    // The next paint starts again from the clean face: the old second hand is gone.
    clock->DrawAnalogue(canvas.dc(), 3, 0, 0);
    EXPECT_EQ(canvas.At(50, 70), kWhite);
    EXPECT_EQ(canvas.At(51, 30), kBlue);
}

TEST_F(MiniClockFixture, BlackHandIsDrawnNearBlack) {
    Settings().s_secondcolor = 0;
    auto clock = Created();
    Canvas canvas(100, 100, kWhite);
    clock->DrawAnalogue(canvas.dc(), 3, 0, 30);
    EXPECT_EQ(canvas.At(50, 70), RGB(1, 0, 0));
}

TEST_F(MiniClockFixture, RegionLeavesOutTheKeyColourEverywhere) {
    auto clock = Created();
    RECT window{};
    ::GetWindowRect(clock->Hwnd(), &window);
    EXPECT_EQ(window.right - window.left, 100);
    EXPECT_EQ(window.bottom - window.top, 100);

    RegionHandle region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(clock->Hwnd(), region.get()), ERROR);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{0, 0, false}, {5, 0, false}, {0, 5, false}, {6, 0, true}, {50, 50, true},
                 {99, 99, true}, {20, 80, false}, {21, 80, true}, {20, 79, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(::PtInRegion(region.get(), c.x, c.y) != FALSE, c.inside) << c.x << "," << c.y;
    }
    EXPECT_FALSE(clock->HasDigitBox());
}

TEST_F(MiniClockFixture, DpiScalesTheWindowItsRegionAndTheHands) {
    auto clock = Created();
    for (UINT dpi : {144u, 192u, 96u}) {
        SCOPED_TRACE(dpi);
        clock->SetDpi(dpi, nullptr);
        EXPECT_EQ(clock->Dpi(), dpi);
        RECT window{};
        ::GetWindowRect(clock->Hwnd(), &window);
        EXPECT_EQ(window.right - window.left, Scale(100, dpi));
        EXPECT_EQ(window.bottom - window.top, Scale(100, dpi));
        RegionHandle region(::CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(::GetWindowRgn(clock->Hwnd(), region.get()), ERROR);
        // The corner and the speck are cut at their scaled places; the face around them stays.
        EXPECT_FALSE(::PtInRegion(region.get(), 0, 0));
        EXPECT_FALSE(::PtInRegion(region.get(), Scale(20, dpi), Scale(80, dpi)));
        EXPECT_TRUE(::PtInRegion(region.get(), Scale(22, dpi), Scale(80, dpi)));
        EXPECT_TRUE(::PtInRegion(region.get(), Scale(50, dpi), Scale(50, dpi)));

        // The hands at three o'clock and thirty seconds, drawn on the scaled face.
        const int side = Scale(100, dpi);
        Canvas canvas(side, side, RGB(9, 9, 9));
        clock->DrawAnalogue(canvas.dc(), 3, 0, 30);
        EXPECT_EQ(canvas.At(Scale(50, dpi), Scale(30, dpi)), kGreen);
        EXPECT_EQ(canvas.At(Scale(70, dpi), Scale(50, dpi)), kRed);
        EXPECT_EQ(canvas.At(Scale(50, dpi), Scale(70, dpi)), kBlue);
        EXPECT_EQ(canvas.At(Scale(80, dpi), Scale(20, dpi)), kWhite);
        EXPECT_EQ(canvas.At(side - 1, side / 2), kWhite);
    }
}

TEST_F(MiniClockFixture, DigitalSkinCopiesStripPiecesIntoTheBox) {
    Settings().s_clockskin = 4;
    auto clock = Created();
    EXPECT_EQ(clock->Kind(), kDigitalSkin);
    ASSERT_TRUE(clock->HasDigitBox());
    EXPECT_EQ(clock->DigitBox().x, 10);
    EXPECT_EQ(clock->DigitBox().y, 10);

    Canvas canvas(130, 45, kWhite);
    clock->SetDigits(9, 5, 7);
    clock->DrawDigits(canvas.dc());
    // Offset in the box, width, strip column: the edge, 0, 9, colon, 0, 5, colon, 0, 7, edge.
    struct Piece {
        int offset, width, column;
    } pieces[] = {{0, 2, 160},  {2, 15, 0},   {17, 15, 135}, {32, 8, 150}, {40, 15, 0},
                  {55, 15, 75}, {70, 8, 150}, {78, 15, 0},   {93, 15, 105}, {108, 2, 150}};
    for (const Piece& p : pieces) {
        for (int row : {0, 24}) {
            EXPECT_EQ(canvas.At(10 + p.offset, 10 + row), RGB(p.column, 100, 50 + row)) << p.offset;
            EXPECT_EQ(canvas.At(10 + p.offset + p.width - 1, 10 + row), RGB(p.column + p.width - 1, 100, 50 + row))
                << p.offset;
        }
    }
    // Nothing outside the 110 x 25 box.
    EXPECT_EQ(canvas.At(9, 10), kWhite);
    EXPECT_EQ(canvas.At(120, 10), kWhite);
    EXPECT_EQ(canvas.At(10, 35), kWhite);
}

std::wstring ItemText(HMENU menu, int position) {
    wchar_t text[64] = L"";
    ::GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}
bool Checked(HMENU menu, int position) {
    return (::GetMenuState(menu, position, MF_BYPOSITION) & MF_CHECKED) != 0;
}
bool Separator(HMENU menu, int position) {
    return (::GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

TEST_F(MiniClockFixture, ContextMenuListsTransparencyAndSkins) {
    auto clock = Created();
    MenuHandle root = LoadMenuResource(IDR_POPUPS);
    HMENU popup = ::GetSubMenu(root.get(), POPUP_CLOCK);
    ASSERT_NE(popup, nullptr);
    clock->AdjustContextMenu(popup);
    ASSERT_EQ(::GetMenuItemCount(popup), 13);
    EXPECT_EQ(ItemText(popup, 0), Wide("透明度"));
    EXPECT_TRUE(Separator(popup, 1));
    EXPECT_EQ(ItemText(popup, 2), Wide("更换皮肤"));
    EXPECT_TRUE(Separator(popup, 3));
    EXPECT_EQ(::GetMenuItemID(popup, 4), static_cast<UINT>(ID_CLOCK_TOPMOST));
    EXPECT_TRUE(Checked(popup, 4));

    HMENU transparency = ::GetSubMenu(popup, 0);
    ASSERT_EQ(::GetMenuItemCount(transparency), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(::GetMenuItemID(transparency, i), static_cast<UINT>(35000 + i));
        EXPECT_EQ(ItemText(transparency, i), std::to_wstring(i * 10) + L"%");
        EXPECT_EQ(Checked(transparency, i), i == 3) << i;
    }

    // Skins in position order, the current one checked, a separator before the first digital one.
    HMENU skins = ::GetSubMenu(popup, 2);
    ASSERT_EQ(::GetMenuItemCount(skins), 4);
    EXPECT_EQ(::GetMenuItemID(skins, 0), 36000u);
    EXPECT_EQ(ItemText(skins, 0), Wide("青瓷"));
    EXPECT_TRUE(Checked(skins, 0));
    EXPECT_EQ(::GetMenuItemID(skins, 1), 36001u);
    EXPECT_FALSE(Checked(skins, 1));
    EXPECT_TRUE(Separator(skins, 2));
    EXPECT_EQ(::GetMenuItemID(skins, 3), 36002u);
    EXPECT_EQ(ItemText(skins, 3), Wide("夜光"));
}

TEST_F(MiniClockFixture, SkinCommandsChangeTheWindowOrKeepItOnFailure) {
    auto clock = Created();
    ::SendMessageW(clock->Hwnd(), WM_COMMAND, 36002, 0);
    EXPECT_EQ(Settings().s_clockskin, 4);
    EXPECT_EQ(clock->Kind(), kDigitalSkin);
    RECT window{};
    ::GetWindowRect(clock->Hwnd(), &window);
    EXPECT_EQ(window.right - window.left, 130);
    EXPECT_EQ(window.bottom - window.top, 45);
    EXPECT_TRUE(clock->HasDigitBox());

    // A skin whose file is gone: the user is told; the window keeps its face and size, and the
    // setting keeps the skin that loads, so no later save stores one that cannot start.
    test::ScopedPrompts prompts;
    ::SendMessageW(clock->Hwnd(), WM_COMMAND, 36001, 0);
    EXPECT_EQ(prompts.Count("[迷你时钟]皮肤文件不存在或者丢失, 皮肤没有更换"), 1);
    EXPECT_EQ(Settings().s_clockskin, 4);
    EXPECT_EQ(clock->Kind(), kDigitalSkin);
    ::GetWindowRect(clock->Hwnd(), &window);
    EXPECT_EQ(window.right - window.left, 130);
    // No skin at that position: nothing.
    ::SendMessageW(clock->Hwnd(), WM_COMMAND, 36050, 0);
    EXPECT_EQ(Settings().s_clockskin, 4);
    EXPECT_EQ(prompts.asked.size(), 1u);
}

TEST_F(MiniClockFixture, UnreadableSkinIsNotCreated) {
    Settings().s_clockskin = 7;
    CMiniClockWnd missing(Environment());
    EXPECT_EQ(missing.LoadClockSkin(), 0);
    EXPECT_EQ(missing.CreateMiniClock(), 0);
    Settings().s_clockskin = 99;
    CMiniClockWnd unknown(Environment());
    EXPECT_EQ(unknown.LoadClockSkin(), 0);
    EXPECT_EQ(unknown.Hwnd(), nullptr);
}

TEST_F(MiniClockFixture, PositionComesBackInsideTheDesktopAndIsStored) {
    const std::wstring ini = Environment().profilePath;
    ASSERT_TRUE(::WritePrivateProfileStringW(L"RiloCalendar", L"ClockPos", L"0,1,-1,-1,-1,-1,100000,100000",
                                             ini.c_str()));
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    auto clock = Created();
    RECT window{};
    ::GetWindowRect(clock->Hwnd(), &window);
    EXPECT_EQ(window.left, desktop.right - 100 - 5);
    EXPECT_EQ(window.top, desktop.bottom - 100 - 5);
    EXPECT_FALSE(::IsWindowVisible(clock->Hwnd()));

    ::SetWindowPos(clock->Hwnd(), nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settings().s_showclock = 1;
    clock->DestroyWindowObject();
    wchar_t text[128] = L"";
    ::GetPrivateProfileStringW(L"RiloCalendar", L"ClockPos", L"", text, 128, ini.c_str());
    WindowPositionFields fields;
    ASSERT_TRUE(ParseWindowPositionString(Gbk(text), &fields)) << Gbk(text);
    EXPECT_EQ(fields.showCommand, 5u);
    EXPECT_EQ(fields.left, 40);
    EXPECT_EQ(fields.top, 60);
}

TEST_F(MiniClockFixture, AWiderSkinAtTheRightEdgeStaysWholeOnTheDesktop) {
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    auto clock = Created();  // first run: 5 pixels inside the right edge
    clock->ChangeSkin(2);    // the digital face is wider than the analogue one
    RECT window{};
    ::GetWindowRect(clock->Hwnd(), &window);
    EXPECT_EQ(window.right - window.left, clock->FaceSize().cx);
    EXPECT_GT(clock->FaceSize().cx, 100);
    EXPECT_EQ(window.right, desktop.right - 5);
    EXPECT_EQ(Settings().s_clockskin, 4);
}

TEST_F(MiniClockFixture, WithoutAStoredPositionTheClockStartsAtTheTopRight) {
    // The desktop calendar takes the top-left corner on a first run; the clock keeps clear of it.
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    auto clock = Created();
    RECT window{};
    ::GetWindowRect(clock->Hwnd(), &window);
    EXPECT_EQ(window.left, desktop.right - 100 - 5);
    EXPECT_EQ(window.top, 0);
}

}  // namespace
}  // namespace rilo
