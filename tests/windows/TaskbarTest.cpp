// Finding the taskbar that holds the notification area among every "Shell_TrayWnd", and the
// clock hook through the host process, against stand-in taskbar processes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook/test/StandInProcess.h"
#include "hook/test/StandInTaskbar.h"
#include "shell/Taskbar_win.h"

namespace rilo {
namespace {

// The library in this process, recorded.
class RecordingLibrary : public ClockHook {
public:
    std::vector<HWND> hooked;
    int unhooks = 0;
    std::vector<std::string> lunar;
    int Hook(HWND, HWND clock) override {
        hooked.push_back(clock);
        return 1;
    }
    int UnHook() override {
        ++unhooks;
        return 1;
    }
    void SetColor(unsigned long, int, unsigned long, unsigned long, unsigned long) override {}
    void SetLunarString(const char* gbk) override { lunar.emplace_back(gbk); }
    void SetTime12(int) override {}
};

TEST(Taskbar, TheOneWithTheNotificationAreaIsFoundAmongOthers) {
    EXPECT_EQ(FindNotificationTaskbar(), nullptr) << "Wine's own tray window holds no notification area";
    standin::Process real, bare;
    ASSERT_TRUE(real.Start(L"30"));
    ASSERT_TRUE(bare.Start(L"30 bare"));
    // The newer window lies above: the first of the class is the bare one.
    EXPECT_EQ(FindWindowW(L"Shell_TrayWnd", nullptr), bare.Taskbar()) << "the case does not show the first-found fault";
    EXPECT_EQ(FindNotificationTaskbar(), real.Taskbar());
    real.Stop();
    EXPECT_EQ(FindNotificationTaskbar(), nullptr);
}

TEST(Taskbar, A32BitSystemNeedsNoHost) {
    standin::Process taskbar;
    ASSERT_TRUE(taskbar.Start(L"30"));
    EXPECT_FALSE(WindowProcessIs64Bit(taskbar.Clock()));
    EXPECT_FALSE(WindowProcessIs64Bit(nullptr));
    EXPECT_NE(TaskbarCreatedMessage(), 0u);
}

// The host here is the 32-bit build of RiloHook64.exe's source, so the 32-bit stand-in stands
// for the 64-bit shell.
TEST(Taskbar, TheHostTakesTheClockAndGivesItBack) {
    standin::Process taskbar;
    ASSERT_TRUE(taskbar.Start(L"60"));
    HWND main = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    RecordingLibrary library;
    bool hosted = true;
    TaskbarClockHook hook(library, standin::BuildFile(L"rilo_hook_host.exe"), [&](HWND) { return hosted; });

    ASSERT_EQ(hook.Hook(main, taskbar.Clock()), 1);
    EXPECT_TRUE(hook.Hosted());
    EXPECT_TRUE(library.hooked.empty()) << "the library in this process cannot enter a 64-bit shell";
    EXPECT_EQ(taskbar.Query(standin::kClockProcIsOriginal), 0) << "the clock is drawn by the library";
    hook.SetLunarString("十一月初九");
    EXPECT_EQ(library.lunar, std::vector<std::string>{"十一月初九"}) << "the state both libraries read";
    EXPECT_EQ(hook.Hook(main, taskbar.Clock()), 1) << "taken again after a restart of the shell";
    EXPECT_EQ(hook.UnHook(), 1);
    EXPECT_EQ(taskbar.Query(standin::kClockProcIsOriginal), 1);
    EXPECT_EQ(hook.UnHook(), 1) << "given back twice";
    EXPECT_EQ(hook.Hook(main, nullptr), 0);

    // A 32-bit shell: the library in this process.
    hosted = false;
    EXPECT_EQ(hook.Hook(main, taskbar.Clock()), 1);
    EXPECT_EQ(library.hooked, std::vector<HWND>{taskbar.Clock()});
    EXPECT_EQ(taskbar.Query(standin::kClockProcIsOriginal), 1) << "no host took it";
    EXPECT_EQ(hook.UnHook(), 1);
    EXPECT_EQ(library.unhooks, 1);
    DestroyWindow(main);
}

TEST(Taskbar, AHostThatCannotStartTakesNothing) {
    standin::Process taskbar;
    ASSERT_TRUE(taskbar.Start(L"30"));
    RecordingLibrary library;
    TaskbarClockHook hook(library, L"C:\\no\\such\\RiloHook64.exe", [](HWND) { return true; });
    EXPECT_EQ(hook.Hook(nullptr, taskbar.Clock()), 0);
    EXPECT_EQ(taskbar.Query(standin::kClockProcIsOriginal), 1);
    EXPECT_EQ(hook.UnHook(), 1) << "nothing was taken";
}

}  // namespace
}  // namespace rilo
