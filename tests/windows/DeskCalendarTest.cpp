// The desktop calendar window under Wine: size and region from its text, gradient skins,
// transparency, links, the date check, stay styles, the menu and the stored position.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/Clock.h"
#include "festivals/Festivals.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"
#include "resources/resource.h"
#include "store/Settings.h"
#include "tests/support/DibCanvas_win.h"
#include "tests/support/TestFiles.h"
#include "ui/Menu_win.h"
#include "ui/WideText_win.h"
#include "widgets/DeskCalendar_win.h"

namespace rilo {
namespace {

constexpr COLORREF kCyan = RGB(0, 255, 255);

LayeredAttributesCall SystemLayeredCall() {
    return reinterpret_cast<LayeredAttributesCall>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes")));
}

class DeskCalendarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Settings();
        Settings().s_deskskin = 0;
        Settings().s_desktransparency = 0;
        Settings().s_dateindesktop = 0;
        Settings().s_showclock = 1;
        SetCurrentClock(&clock_);
        AddFestival(1, 3, 10, "测试节");
        AddFestival(2, 3, 10, "第二节");
    }
    void TearDown() override {
        desk_.reset();
        SetCurrentClock(nullptr);
        FreeFestivals();
        FreeReminders();
        Settings() = saved_;
    }
    static void AddFestival(std::int32_t id, int month, int day, const char* name) {
        auto f = std::make_unique<FestivalRecord>();
        f->id = id;
        f->type = kFestivalGregorian;
        f->beginYear = 1900;
        f->month = static_cast<std::uint8_t>(month);
        f->day = static_cast<std::uint8_t>(day);
        f->enabled = 1;
        f->order = static_cast<std::uint8_t>(id);
        f->colour = 255;
        f->name = name;
        Festivals().Insert(id, std::move(f));
    }
    std::wstring Profile() { return std::filesystem::u8path(db_.dir().File("RiloCalendar.ini")).wstring(); }

    CDeskCalendarWnd& Desk(LayeredAttributesCall layered = nullptr) {
        if (!desk_) {
            DeskCalendarEnvironment env{Profile(), layered,
                                        [this](HWND, const ReminderRecord& r) { opened_.push_back(r.id); }};
            desk_ = std::make_unique<CDeskCalendarWnd>(std::move(env));
            EXPECT_TRUE(desk_->Create());
        }
        return *desk_;
    }
    SIZE WindowSize() const {
        RECT r{};
        ::GetWindowRect(desk_->Hwnd(), &r);
        return {r.right - r.left, r.bottom - r.top};
    }
    // Clicks the middle of the first box of the link with this number text.
    bool ClickLink(const std::string& target) {
        for (const LayoutLink& link : Desk().CurrentLayout().links) {
            if (link.target != target || link.boxes.empty()) continue;
            const LayoutRect& b = link.boxes.front();
            return Desk().ClickAt({kDeskMargin + (b.left + b.right) / 2, kDeskMargin + (b.top + b.bottom) / 2});
        }
        return false;
    }

    ManualClock clock_{LocalTime(2008, 3, 10, 12, 0)};
    test::MainDatabaseFixture db_;
    SettingsRecord saved_;
    std::unique_ptr<CDeskCalendarWnd> desk_;
    std::vector<std::int32_t> opened_;
};

TEST_F(DeskCalendarWindow, SizeAndRoundedRegionFollowTheText) {
    CDeskCalendarWnd& desk = Desk();
    EXPECT_FALSE(::IsWindowVisible(desk.Hwnd()));  // until shown
    desk.ShowAgain();
    ASSERT_TRUE(::IsWindowVisible(desk.Hwnd()));
    const SIZE text = desk.TextSize();
    EXPECT_GT(text.cx, 120);
    EXPECT_GT(text.cy, 200);
    const SIZE open = WindowSize();
    EXPECT_EQ(open.cx, text.cx + 24);
    EXPECT_EQ(open.cy, text.cy + 24);
    EXPECT_TRUE(::GetWindowLongW(desk.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(::GetWindowLongW(desk.Hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

    RegionHandle region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(desk.Hwnd(), region.get()), ERROR);
    EXPECT_FALSE(::PtInRegion(region.get(), 0, 0));  // corners cut by the 16 x 16 ellipse
    EXPECT_FALSE(::PtInRegion(region.get(), open.cx - 1, open.cy - 1));
    EXPECT_TRUE(::PtInRegion(region.get(), open.cx / 2, 0));
    EXPECT_TRUE(::PtInRegion(region.get(), 0, open.cy / 2));

    // Folding the festival list takes its two lines away.
    ASSERT_TRUE(ClickLink("2001"));
    EXPECT_FALSE(desk.View().festivalsOpen);
    EXPECT_LT(WindowSize().cy, open.cy);
    EXPECT_EQ(WindowSize().cy, desk.TextSize().cy + 24);
}

TEST_F(DeskCalendarWindow, GradientOfTheSkinFrameAndTodaysCell) {
    Settings().s_deskskin = 2;  // 金色
    CDeskCalendarWnd& desk = Desk();
    desk.ShowAgain();
    const SIZE size = WindowSize();
    test::DibCanvas canvas(size.cx, size.cy);
    desk.Compose(canvas.dc());
    const int x = size.cx / 2;
    EXPECT_EQ(canvas.At(x, 0), ::GetSysColor(COLOR_INFOTEXT));  // the frame it is made with
    desk.SetFrame(RGB(128, 128, 128), 1, 1);
    desk.Compose(canvas.dc());
    EXPECT_EQ(canvas.At(x, 0), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(0, size.cy / 2), RGB(128, 128, 128));
    desk.SetFrame(RGB(128, 128, 128), 0, 0);  // no frame
    desk.Compose(canvas.dc());
    EXPECT_EQ(canvas.At(x, 0), RGB(255, 255, 148));            // begin at the top edge
    EXPECT_EQ(canvas.At(x, size.cy - 1), RGB(255, 173, 91));   // end at the bottom edge
    EXPECT_EQ(canvas.At(2, size.cy / 2), RGB(255, 209, 115));  // the middle where the halves meet
    EXPECT_GT(canvas.Count(kCyan, 0, 0, size.cx, size.cy), 50);  // today's cell

    // Another month shown: no cyan anywhere.
    ClickLink("2006");
    desk.Compose(canvas.dc());
    EXPECT_EQ(desk.View().shown.month, 4);
    EXPECT_EQ(canvas.Count(kCyan, 0, 0, size.cx, size.cy), 0);

    // The skin command stores the number and repaints in the new colours.
    ::SendMessageW(desk.Hwnd(), WM_COMMAND, kDeskSkinFirstId + 7, 0);
    EXPECT_EQ(Settings().s_deskskin, 7);
    desk.Compose(canvas.dc());
    EXPECT_EQ(canvas.At(x, 0), RGB(203, 233, 254));
}

// A paint copies the kept picture; a redraw after the collections changed must not show it stale.
TEST_F(DeskCalendarWindow, ARedrawShowsWhatTheCollectionsHoldNow) {
    CDeskCalendarWnd& desk = Desk();
    desk.ShowAgain();
    const SIZE before = WindowSize();
    const auto shows = [&desk](const std::string& text) {
        for (const LayoutItem& item : desk.CurrentLayout().items) {
            if (item.text == text) return true;
        }
        return false;
    };
    const auto redPixels = [&desk](SIZE size) {
        test::DibCanvas canvas(size.cx, size.cy);
        desk.Compose(canvas.dc());
        return canvas.Count(RGB(255, 0, 0), 0, 0, size.cx, size.cy);
    };
    const int redBefore = redPixels(before);
    ::SendMessageW(desk.Hwnd(), WM_PAINT, 0, 0);  // nothing changed: the same picture
    EXPECT_EQ(redPixels(before), redBefore);

    AddFestival(3, 3, 10, "新加节");  // red, on the shown day
    ::SendMessageW(desk.Hwnd(), kDeskRedrawMessage, 0, 0);
    EXPECT_TRUE(shows("新加节"));
    EXPECT_GT(WindowSize().cy, before.cy);
    EXPECT_EQ(WindowSize().cy, desk.TextSize().cy + 24);
    EXPECT_GT(redPixels(WindowSize()), redBefore);
}

TEST_F(DeskCalendarWindow, TransparencyLevelsGiveTheirAlphas) {
    LayeredAttributesCall layered = SystemLayeredCall();
    ASSERT_NE(layered, nullptr);
    CDeskCalendarWnd& desk = Desk(layered);
    struct Case {
        int level;
        BYTE alpha;
    };
    for (const Case c : {Case{9, 25}, Case{0, 255}, Case{3, 178}, Case{12, 255}, Case{-1, 255}}) {
        ASSERT_EQ(desk.SetDeskTransparency(c.level), 1);
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(desk.Hwnd(), &key, &alpha, &flags));
        EXPECT_EQ(alpha, c.alpha) << c.level;
        EXPECT_EQ(key, RGB(1, 0, 0));
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
    }
    ::SendMessageW(desk.Hwnd(), WM_COMMAND, kDeskTransparencyFirstId + 5, 0);
    EXPECT_EQ(Settings().s_desktransparency, 5);
}

TEST_F(DeskCalendarWindow, WithoutTheLayeredCallNothingIsLayered) {
    CDeskCalendarWnd& desk = Desk(nullptr);
    EXPECT_EQ(desk.SetDeskTransparency(4), 0);
    EXPECT_FALSE(::GetWindowLongW(desk.Hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(DeskCalendarWindow, DayLinksSelectAndTheDateCheckMovesTodayOnly) {
    clock_.Set(LocalTime(2008, 3, 31, 23, 59, 58));
    CDeskCalendarWnd& desk = Desk();
    desk.ShowAgain();
    ASSERT_TRUE(ClickLink("1015"));
    EXPECT_EQ(desk.View().shown.day, 15);
    EXPECT_EQ(desk.View().today.day, 31);

    clock_.Set(LocalTime(2008, 4, 1, 0, 0, 5));
    desk.CheckDate();
    EXPECT_EQ(desk.View().today.month, 4);
    EXPECT_EQ(desk.View().today.day, 1);
    EXPECT_EQ(desk.View().shown.month, 3);  // the view stays where the user left it
    EXPECT_EQ(desk.View().shown.day, 15);
    EXPECT_EQ(BuildDeskCalendarText(desk.View()).find("cyan"), std::string::npos);

    ASSERT_TRUE(ClickLink("2005"));  // today
    EXPECT_NE(BuildDeskCalendarText(desk.View()).find("bgcolor=cyan><a msg='1001'>1</a>"), std::string::npos);
}

TEST_F(DeskCalendarWindow, ReminderLinksOpenAnExistingReminderOnly) {
    ReminderRecord r;
    r.enabled = 1;
    r.frequency = kReminderOnce;
    r.subject = "看牙医";
    r.startTime = LocalTime(2008, 3, 10);
    r.endTime = LocalTime(2008, 3, 10, 23, 59, 59);
    r.alarmTime = LocalTime(2008, 3, 10, 15, 30);
    r.timeOfDay = 15 * 3600 + 30 * 60;
    r.year = 2008;
    r.month = 3;
    r.day = 10;
    ASSERT_EQ(AddReminder(r), 1);
    CDeskCalendarWnd& desk = Desk();
    desk.ShowAgain();
    const std::string target = std::to_string(3000 + r.id);
    ASSERT_TRUE(ClickLink(target)) << BuildDeskCalendarText(desk.View());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], r.id);

    const std::string missing = std::to_string(3000 + r.id + 100);
    ::SendMessageW(desk.Hwnd(), kDeskLinkMessage, reinterpret_cast<WPARAM>(missing.c_str()), 0);
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(DeskCalendarWindow, HideShowAndTheTwoStayStyles) {
    CDeskCalendarWnd& desk = Desk();
    desk.ShowAgain();
    ::SendMessageW(desk.Hwnd(), WM_COMMAND, ID_DESK_HIDE, 0);
    EXPECT_TRUE(desk.Hidden());
    EXPECT_FALSE(::IsWindowVisible(desk.Hwnd()));
    ::SendMessageW(desk.Hwnd(), kDeskRedrawMessage, 0, 0);  // a saved reminder does not bring it back
    EXPECT_FALSE(::IsWindowVisible(desk.Hwnd()));
    desk.ShowAgain();
    EXPECT_TRUE(::IsWindowVisible(desk.Hwnd()));

    ::SendMessageW(desk.Hwnd(), WM_COMMAND, ID_DESK_EMBED, 0);
    HWND progman = ::FindWindowW(L"Progman", L"Program Manager");  // none under Wine
    EXPECT_EQ(::GetAncestor(desk.Hwnd(), GA_PARENT), progman ? progman : ::GetDesktopWindow());
    EXPECT_FALSE(desk.OnTop());
    EXPECT_EQ(Settings().s_dateindesktop, 1);
    EXPECT_FALSE(::GetWindowLongW(desk.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    ::SendMessageW(desk.Hwnd(), WM_COMMAND, ID_DESK_TOPMOST, 0);
    EXPECT_EQ(::GetAncestor(desk.Hwnd(), GA_PARENT), ::GetDesktopWindow());
    EXPECT_TRUE(desk.OnTop());
    EXPECT_EQ(Settings().s_dateindesktop, 0);
    EXPECT_TRUE(::GetWindowLongW(desk.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

std::wstring ItemText(HMENU menu, int position) {
    wchar_t text[64] = L"";
    ::GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}
bool Checked(HMENU menu, int position) { return ::GetMenuState(menu, position, MF_BYPOSITION) & MF_CHECKED; }

TEST_F(DeskCalendarWindow, ContextMenuCarriesTransparencySkinsAndStayStyle) {
    Settings().s_desktransparency = 4;
    Settings().s_deskskin = 6;
    MenuHandle root = LoadMenuResource(IDR_POPUPS);
    HMENU popup = ::GetSubMenu(root.get(), POPUP_DESKCALENDAR);
    ASSERT_NE(popup, nullptr);
    Desk().AdjustContextMenu(popup);
    EXPECT_EQ(ItemText(popup, 0), Wide("透明度"));
    EXPECT_EQ(ItemText(popup, 2), Wide("更换皮肤"));
    HMENU transparency = ::GetSubMenu(popup, 0);
    ASSERT_EQ(::GetMenuItemCount(transparency), 10);
    EXPECT_EQ(ItemText(transparency, 9), L"90%");
    EXPECT_EQ(::GetMenuItemID(transparency, 9), static_cast<UINT>(kDeskTransparencyFirstId + 9));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Checked(transparency, i), i == 4) << i;
    HMENU skins = ::GetSubMenu(popup, 2);
    ASSERT_EQ(::GetMenuItemCount(skins), 8);
    EXPECT_EQ(ItemText(skins, 6), Wide("黄色"));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Checked(skins, i), i == 6) << i;
    EXPECT_TRUE(::GetMenuState(popup, ID_DESK_TOPMOST, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(popup, ID_DESK_EMBED, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(DeskCalendarWindow, StoredPositionIsPulledBackAndWrittenOnDestroy) {
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    const std::wstring beyond = L"0,0,-1,-1,-1,-1," + std::to_wstring(desktop.right + 50) + L",40";
    ASSERT_TRUE(::WritePrivateProfileStringW(L"RiloCalendar", L"DeskPos", beyond.c_str(), Profile().c_str()));
    CDeskCalendarWnd& desk = Desk();
    desk.ShowAgain();
    RECT placed{};
    ::GetWindowRect(desk.Hwnd(), &placed);
    EXPECT_EQ(placed.left, desktop.left);
    EXPECT_EQ(placed.top, 40);

    ::SetWindowPos(desk.Hwnd(), nullptr, 120, 340, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settings().s_showclock = 0;  // the mini clock's setting says nothing about the calendar
    desk_.reset();  // as the main window lets it go
    wchar_t text[128] = L"";
    ::GetPrivateProfileStringW(L"RiloCalendar", L"DeskPos", L"", text, 128, Profile().c_str());
    WindowPositionFields fields;
    ASSERT_TRUE(ParseWindowPositionString(Gbk(text), &fields)) << Gbk(text);
    EXPECT_EQ(fields.showCommand, static_cast<unsigned>(SW_SHOW));
    EXPECT_EQ(fields.left, 120);
    EXPECT_EQ(fields.top, 340);
}

TEST_F(DeskCalendarWindow, StoresItsOwnShowStateWhenHidden) {
    CDeskCalendarWnd& desk = Desk();
    desk.ShowAgain();
    Settings().s_showclock = 1;
    ::SendMessageW(desk.Hwnd(), WM_COMMAND, ID_DESK_HIDE, 0);
    ASSERT_TRUE(desk.Hidden());
    desk_.reset();
    wchar_t text[128] = L"";
    ::GetPrivateProfileStringW(L"RiloCalendar", L"DeskPos", L"", text, 128, Profile().c_str());
    WindowPositionFields fields;
    ASSERT_TRUE(ParseWindowPositionString(Gbk(text), &fields)) << Gbk(text);
    EXPECT_EQ(fields.showCommand, static_cast<unsigned>(SW_HIDE));
}

// The wheel steps the selected day, the table following into the next month; the parts of a
// high-resolution wheel add up to a notch first.
TEST_F(DeskCalendarWindow, WheelStepsTheSelectedDay) {
    CDeskCalendarWnd& desk = Desk();
    const struct {
        const char* name;
        int delta;
        int year, month, day;
    } steps[] = {
        {"a notch towards the user: the next day", -120, 2008, 3, 11},
        {"a part of a notch: nothing yet", -30, 2008, 3, 11},
        {"the rest of it", -90, 2008, 3, 12},
        {"three notches back at once", 360, 2008, 3, 9},
    };
    for (const auto& step : steps) {
        ::SendMessageW(desk.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, step.delta), 0);
        const DeskDate shown = desk.View().shown;
        EXPECT_EQ(shown.year * 10000 + shown.month * 100 + shown.day, step.year * 10000 + step.month * 100 + step.day)
            << step.name;
    }
    ASSERT_TRUE(ClickLink("1031"));
    ::SendMessageW(desk.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
    EXPECT_EQ(desk.View().shown.month, 4) << "the 31st on: April";
    EXPECT_EQ(desk.View().shown.day, 1);
    EXPECT_NE(BuildDeskCalendarText(desk.View()).find("2008年04月01日"), std::string::npos);
}

// A screen reader asking the window finds what it shows, in words, as its name.
TEST_F(DeskCalendarWindow, ScreenReadersReadWhatItShows) {
    CDeskCalendarWnd& desk = Desk();
    desk.ShowAgain();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(desk.Hwnd(), OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)),
              S_OK);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    ASSERT_EQ(object->get_accName(self, &name), S_OK);
    const std::string text = Gbk(std::wstring(name, SysStringLen(name)));
    SysFreeString(name);
    EXPECT_NE(text.find("2008年03月10日"), std::string::npos) << text;
    EXPECT_NE(text.find("测试节"), std::string::npos) << text;
    EXPECT_EQ(text.find("<"), std::string::npos) << "words, not mark-up: " << text;
    wchar_t title[64] = L"";
    GetWindowTextW(desk.Hwnd(), title, 64);
    EXPECT_EQ(Gbk(title), "桌面日历") << "the title that names it to tools stays";
    VARIANT role;
    VariantInit(&role);
    EXPECT_EQ(object->get_accRole(self, &role), S_OK) << "the rest is the system's";
    desk_.reset();
    name = nullptr;
    EXPECT_EQ(object->get_accName(self, &name), S_OK) << "a window gone reads as empty, not as freed memory";
    if (name) SysFreeString(name);
    object->Release();
    CoUninitialize();
}

}  // namespace
}  // namespace rilo
