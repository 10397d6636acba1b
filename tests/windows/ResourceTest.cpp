// The resources linked into the executable: menu texts and ids, icon and bitmap sizes, the
// frame's magenta corners, version and manifest. Texts are compared with UTF-16 written here,
// so a resource compiler that mangles the UTF-8 script fails them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "shell/ShellRules.h"
#include "ui/Menu_win.h"

namespace rilo {
namespace {

HINSTANCE Module() {
    return GetModuleHandleW(nullptr);
}

// ---- menu 149 ---------------------------------------------------------------------------

struct Item {
    UINT id;              // 0 for a separator or a sub-menu
    const wchar_t* text;  // nullptr for a separator
    std::vector<Item> sub;
};

const Item kSeparator = {0, nullptr, {}};

std::vector<Item> ExpectedPopups() {
    return {
        {0, L"系统托盘", {
            {ID_TRAY_SHOWCLOCK, L"显示桌面时钟", {}}, {ID_TRAY_SHOWDESKCALENDAR, L"显示桌面日历", {}},
            {ID_TRAY_SHOWMAIN, L"显示Rilo日历", {}}, kSeparator, {ID_TRAY_FESTIVALS, L"编辑节日", {}},
            kSeparator, {ID_TRAY_REMINDERS, L"计划提醒", {}}, kSeparator,
            {ID_TRAY_CITYTIME, L"国际城市时间", {}}, {ID_TRAY_HISTORY, L"历史上的今天", {}},
            {ID_TRAY_ALMANAC, L"今日黄历", {}}, kSeparator,
            {ID_TRAY_NEWNOTE, L"新建便签", {}}, kSeparator, {ID_TRAY_TIMEDATE, L"时间日期设置", {}},
            {ID_TRAY_SETTINGS, L"软件设置", {}}, kSeparator, {ID_TRAY_SPEAKTIME, L"播报当前时间", {}},
            kSeparator,
            {0, L"关于Rilo日历", {{ID_TRAY_HELP, L"帮助文件", {}}, kSeparator, {ID_TRAY_ABOUT, L"软件信息", {}},
                                  kSeparator, {ID_TRAY_FEEDBACK, L"邮件反馈信息", {}},
                                  {ID_TRAY_HOMEPAGE, L"Rilo日历主页", {}}}},
            kSeparator, {ID_TRAY_SPONSOR, L"点击广告赞助Rilo日历", {}}, kSeparator, {ID_TRAY_QUIT, L"退出", {}}}},
        {0, L"世界城市时间", {{32776, L"增加", {}}, {32777, L"删除", {}}}},
        {0, L"便签操作", {{32783, L"文字颜色", {}}, {32782, L"文字字体", {}}, kSeparator, {32780, L"修改标题", {}},
                          kSeparator, {32781, L"外观设置", {}}}},
        {0, L"迷你时钟", {{32825, L"总是在最上面", {}}, kSeparator, {32786, L"秒针颜色", {}},
                          {32790, L"分针颜色", {}}, {32789, L"时针颜色", {}}, kSeparator,
                          {32810, L"显示日历主界面", {}}, kSeparator, {32836, L"隐藏时钟界面", {}}}},
        {0, L"日历界面", {{32794, L"显示背景图片", {}}, {32795, L"自选背景图片", {}}, kSeparator,
                          {32811, L"美女背景", {}}, {32812, L"蔚蓝的天空", {}}, {32813, L"粉红的树木", {}},
                          {32814, L"卡通岛屿", {}}}},
        {0, L"节日操作", {{32806, L"添加新的节日", {}}, kSeparator, {32807, L"修改选中节日", {}}, kSeparator,
                          {32808, L"删除选中节日", {}}}},
        {0, L"菜单", {{32815, L"节日设置", {}}, kSeparator, {32816, L"计划提醒设置", {}}, kSeparator,
                      {32817, L"时间日期设置", {}}, kSeparator, {32818, L"软件设置", {}}, kSeparator,
                      {32833, L"支持作者", {}}, {32819, L"关于", {}}}},
        {0, L"桌面日历", {{0, L"停留风格", {{32826, L"总在最上面", {}}, {32827, L"嵌入桌面", {}}}}, kSeparator,
                          {32821, L"隐藏桌面日历", {}}}},
    };
}

std::wstring TextAt(HMENU menu, int position) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
    return text;
}

void ExpectMenu(HMENU menu, const std::vector<Item>& expected, const std::wstring& path) {
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected.size())) << path;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Item& item = expected[i];
        const int pos = static_cast<int>(i);
        const std::wstring where = path + L" / " + std::to_wstring(i);
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info)) << where;
        if (item.text == nullptr) {
            EXPECT_TRUE(info.fType & MFT_SEPARATOR) << where;
            continue;
        }
        EXPECT_EQ(TextAt(menu, pos), item.text) << where;
        if (item.sub.empty()) {
            EXPECT_EQ(info.wID, item.id) << where;
            EXPECT_EQ(info.hSubMenu, nullptr) << where;
        } else {
            ASSERT_NE(info.hSubMenu, nullptr) << where;
            ExpectMenu(info.hSubMenu, item.sub, where + L" " + item.text);
        }
    }
}

TEST(ResourceTest, CommandMenuHoldsEveryPopupWithItsTextsAndIds) {
    HMENU menu = LoadMenuW(Module(), MAKEINTRESOURCEW(IDR_POPUPS));
    ASSERT_NE(menu, nullptr);
    ExpectMenu(menu, ExpectedPopups(), L"149");
    // The note sub-menu goes in right after "新建便签".
    HMENU tray = GetSubMenu(menu, POPUP_TRAY);
    EXPECT_EQ(GetMenuItemID(tray, TRAY_NOTEMENU_POSITION - 1), static_cast<UINT>(ID_TRAY_NEWNOTE));
    DestroyMenu(menu);
}

// Commands whose address the profile does not give are left out, and the separators close up.
TEST(ResourceTest, MenusLeaveOutTheCommandsOfAMissingAddress) {
    struct Case {
        const char* name;
        ShellAddresses addresses;
        std::vector<Item> aboutSub;  // the tray's "关于Rilo日历"
        std::vector<Item> trayEnd;   // what follows it
        std::vector<Item> buttonEnd;  // the button menu after "软件设置"
    };
    const Item help{ID_TRAY_HELP, L"帮助文件", {}}, about{ID_TRAY_ABOUT, L"软件信息", {}};
    const Item mail{ID_TRAY_FEEDBACK, L"邮件反馈信息", {}}, home{ID_TRAY_HOMEPAGE, L"Rilo日历主页", {}};
    const Item sponsor{ID_TRAY_SPONSOR, L"点击广告赞助Rilo日历", {}}, quit{ID_TRAY_QUIT, L"退出", {}};
    const Item support{32833, L"支持作者", {}}, aboutBox{32819, L"关于", {}};
    const std::vector<Case> cases = {
        {"no address", {}, {help, kSeparator, about}, {kSeparator, quit}, {kSeparator, aboutBox}},
        {"a mail address only", {"", "me@example.org"}, {help, kSeparator, about, kSeparator, mail},
         {kSeparator, quit}, {kSeparator, aboutBox}},
        {"a home page only", {"http://www.example.org/", ""}, {help, kSeparator, about, kSeparator, home},
         {kSeparator, sponsor, kSeparator, quit}, {kSeparator, support, aboutBox}},
        {"both", {"http://www.example.org/", "me@example.org"}, {help, kSeparator, about, kSeparator, mail, home},
         {kSeparator, sponsor, kSeparator, quit}, {kSeparator, support, aboutBox}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = LoadMenuW(Module(), MAKEINTRESOURCEW(IDR_POPUPS));
        ASSERT_NE(menu, nullptr);
        HMENU tray = GetSubMenu(menu, POPUP_TRAY);
        HMENU button = GetSubMenu(menu, POPUP_BUTTONMENU);
        RemoveMenuCommands(tray, CommandsWithoutAddress(c.addresses));
        RemoveMenuCommands(button, CommandsWithoutAddress(c.addresses));
        std::vector<Item> trayItems = ExpectedPopups()[POPUP_TRAY].sub;
        trayItems.resize(19);  // up to the separator before "关于Rilo日历"
        trayItems.push_back({0, L"关于Rilo日历", c.aboutSub});
        trayItems.insert(trayItems.end(), c.trayEnd.begin(), c.trayEnd.end());
        ExpectMenu(tray, trayItems, L"tray");
        std::vector<Item> buttonItems = ExpectedPopups()[POPUP_BUTTONMENU].sub;
        buttonItems.resize(7);  // up to "软件设置"
        buttonItems.insert(buttonItems.end(), c.buttonEnd.begin(), c.buttonEnd.end());
        ExpectMenu(button, buttonItems, L"button");
        DestroyMenu(menu);
    }
}

// ---- icons ------------------------------------------------------------------------------

struct IconCase {
    int id;
    std::vector<int> sizes;
};

const std::vector<IconCase>& IconCases() {
    // The 16- and 18-pixel images again at 125, 150 and 200 %, for the display scales.
    const std::vector<int> small{16, 20, 24, 32};
    const std::vector<int> row{16, 18, 24, 27, 32, 36};
    static const std::vector<IconCase> cases = {
        {IDR_MAINFRAME, {16, 20, 24, 32, 48}},
        {IDI_CATEGORY_OFFICE, row}, {IDI_CATEGORY_DATE, row}, {IDI_CATEGORY_HOLIDAY, row},
        {IDI_CATEGORY_MEETING, row}, {IDI_CATEGORY_ANNIVERSARY, row},
        {IDI_CATEGORY_BIRTHDAY, row}, {IDI_CATEGORY_OTHER, row},
        {IDI_FESTIVAL_SOLAR, row}, {IDI_FESTIVAL_LUNAR, row}, {IDI_FESTIVAL_WEEKDAY, row},
        {IDI_NAV_PREVYEAR, small}, {IDI_NAV_NEXTMONTH, small}, {IDI_NAV_NEXTYEAR, small},
        {IDI_NAV_PREVMONTH, small}, {IDI_NAV_TODAY, small},
        {IDI_NOTE_SAVE, small}, {IDI_NOTE_EDIT, small}, {IDI_NOTE_HIDE, small}, {IDI_NOTE_ROLL, small},
        {IDI_NOTE_DELETE, small},
        {IDI_BUTTON_MENU, small}, {IDI_BUTTON_CLOSE, small}, {IDI_BUTTON_SPONSOR, small},
        {IDI_DESK_CLOSED, small}, {IDI_DESK_OPEN, small},
    };
    return cases;
}

// Each size is an image of the icon's own, not one scaled from another size when loaded.
TEST(ResourceTest, EveryIconHoldsAnImageOfEachSize) {
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bits;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    for (const IconCase& c : IconCases()) {
        HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(c.id), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
        ASSERT_NE(found, nullptr) << "icon " << c.id;
        const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(Module(), found)));
        ASSERT_NE(directory, nullptr);
        WORD count = 0;
        std::memcpy(&count, directory + 4, sizeof count);
        std::vector<int> widths;
        for (WORD i = 0; i < count; ++i) {
            GroupEntry entry{};
            std::memcpy(&entry, directory + 6 + i * sizeof(GroupEntry), sizeof entry);
            widths.push_back(entry.width == 0 ? 256 : entry.width);
        }
        EXPECT_EQ(widths, c.sizes) << "icon " << c.id;
    }
}

TEST(ResourceTest, EveryIconLoadsAtItsSizes) {
    for (const IconCase& c : IconCases()) {
        for (int size : c.sizes) {
            auto* icon = static_cast<HICON>(
                LoadImageW(Module(), MAKEINTRESOURCEW(c.id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
            ASSERT_NE(icon, nullptr) << "icon " << c.id << " at " << size;
            ICONINFO info = {};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bm = {};
            GetObjectW(info.hbmColor, sizeof bm, &bm);
            EXPECT_EQ(bm.bmWidth, size) << "icon " << c.id;
            EXPECT_EQ(bm.bmHeight, size) << "icon " << c.id;
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
}

// ---- bitmaps ----------------------------------------------------------------------------

enum class Corner { None, TopLeft, TopRight, BottomLeft, BottomRight };

struct BitmapCase {
    int id;
    int width, height, bits;
    Corner corner;  // where the 12 magenta pixels of a frame corner sit
};

const BitmapCase kBitmaps[] = {
    {IDB_FRAME_TOPLEFT, 35, 27, 16, Corner::TopLeft},
    {IDB_FRAME_TOP, 1, 27, 16, Corner::None},
    {IDB_FRAME_TOPRIGHT, 30, 27, 16, Corner::TopRight},
    {IDB_FRAME_LEFT, 6, 2, 16, Corner::None},
    {IDB_FRAME_RIGHT, 6, 2, 16, Corner::None},
    {IDB_FRAME_BOTTOMLEFT, 8, 8, 16, Corner::BottomLeft},
    {IDB_FRAME_BOTTOM, 1, 8, 16, Corner::None},
    {IDB_FRAME_BOTTOMRIGHT, 8, 8, 16, Corner::BottomRight},
    {IDB_MARK_FESTIVALS, 7, 7, 24, Corner::None},
    {IDB_MARK_REMINDER, 9, 9, 24, Corner::None},
};

// The pixels as a top-down 24-bit image, the way the window region reads them.
std::vector<COLORREF> Pixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const int stride = (width * 3 + 3) & ~3;
    std::vector<BYTE> bytes(static_cast<size_t>(stride * height));
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bytes.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    std::vector<COLORREF> out;
    if (rows != height) {
        return out;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const BYTE* p = &bytes[static_cast<size_t>(y * stride + x * 3)];
            out.push_back(RGB(p[2], p[1], p[0]));
        }
    }
    return out;
}

bool InCornerSquare(Corner corner, int x, int y, int w, int h) {
    const bool left = x < 5, right = x >= w - 5, top = y < 5, bottom = y >= h - 5;
    switch (corner) {
    case Corner::TopLeft: return left && top;
    case Corner::TopRight: return right && top;
    case Corner::BottomLeft: return left && bottom;
    case Corner::BottomRight: return right && bottom;
    case Corner::None: return false;
    }
    return false;
}

TEST(ResourceTest, EveryBitmapLoadsAtItsSizeAndDepth) {
    for (const BitmapCase& c : kBitmaps) {
        auto* bitmap = static_cast<HBITMAP>(
            LoadImageW(Module(), MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr) << "bitmap " << c.id;
        DIBSECTION dib = {};
        ASSERT_EQ(GetObjectW(bitmap, sizeof dib, &dib), static_cast<int>(sizeof dib)) << c.id;
        EXPECT_EQ(dib.dsBm.bmWidth, c.width) << "bitmap " << c.id;
        EXPECT_EQ(dib.dsBm.bmHeight, c.height) << "bitmap " << c.id;
        EXPECT_EQ(dib.dsBm.bmBitsPixel, c.bits) << "bitmap " << c.id;
        DeleteObject(bitmap);
    }
}

TEST(ResourceTest, FrameCornersCarryTwelveMagentaPixelsInTheirOuterSquare) {
    for (const BitmapCase& c : kBitmaps) {
        if (c.bits != 16) {
            continue;
        }
        // Loaded the way the window loads them: a device-dependent bitmap.
        auto* bitmap = static_cast<HBITMAP>(LoadImageW(Module(), MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, 0));
        ASSERT_NE(bitmap, nullptr);
        const std::vector<COLORREF> pixels = Pixels(bitmap, c.width, c.height);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(c.width * c.height)) << c.id;
        int magenta = 0, misplaced = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (pixels[static_cast<size_t>(y * c.width + x)] == RGB(255, 0, 255)) {
                    ++magenta;
                    misplaced += InCornerSquare(c.corner, x, y, c.width, c.height) ? 0 : 1;
                }
            }
        }
        EXPECT_EQ(magenta, c.corner == Corner::None ? 0 : 12) << "bitmap " << c.id;
        EXPECT_EQ(misplaced, 0) << "bitmap " << c.id;
        DeleteObject(bitmap);
    }
}

TEST(ResourceTest, DayMarksAreKeyedByMagenta) {
    for (int id : {IDB_MARK_FESTIVALS, IDB_MARK_REMINDER}) {
        auto* bitmap = static_cast<HBITMAP>(LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
        ASSERT_NE(bitmap, nullptr);
        BITMAP bm = {};
        GetObjectW(bitmap, sizeof bm, &bm);
        const std::vector<COLORREF> pixels = Pixels(bitmap, bm.bmWidth, bm.bmHeight);
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixels.front(), RGB(255, 0, 255)) << id;  // the corner is background
        int drawn = 0;
        for (COLORREF p : pixels) {
            drawn += p != RGB(255, 0, 255) ? 1 : 0;
        }
        EXPECT_GT(drawn, 8) << id;
        DeleteObject(bitmap);
    }
}

// ---- version and manifest ---------------------------------------------------------------

std::string ResourceBytes(const wchar_t* type, int id) {
    HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(id), type);
    if (found == nullptr) {
        return {};
    }
    HGLOBAL loaded = LoadResource(Module(), found);
    const auto* data = static_cast<const char*>(LockResource(loaded));
    return std::string(data, SizeofResource(Module(), found));
}

TEST(ResourceTest, VersionIsTwoPointFiftyTwo) {
    const std::string version = ResourceBytes(MAKEINTRESOURCEW(16), VS_VERSION_INFO);  // RT_VERSION
    ASSERT_FALSE(version.empty());
    const DWORD signature = 0xFEEF04BD;
    const size_t at = version.find(std::string(reinterpret_cast<const char*>(&signature), 4));
    ASSERT_NE(at, std::string::npos);
    VS_FIXEDFILEINFO fixed;
    ASSERT_LE(at + sizeof fixed, version.size());
    std::memcpy(&fixed, version.data() + at, sizeof fixed);
    EXPECT_EQ(fixed.dwFileVersionMS, static_cast<DWORD>(MAKELONG(52, 2)));
    // The product name keeps its Chinese characters.
    const std::wstring name = L"Rilo日历";
    EXPECT_NE(version.find(std::string(reinterpret_cast<const char*>(name.c_str()), name.size() * 2)),
              std::string::npos);
}

TEST(ResourceTest, ManifestAsksForCommonControlsSix) {
    const std::string manifest = ResourceBytes(MAKEINTRESOURCEW(24), 1);  // RT_MANIFEST
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
}

}  // namespace
}  // namespace rilo
