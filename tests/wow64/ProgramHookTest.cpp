// The program's side of the taskbar clock on a 64-bit system, in the 64-bit Wine prefix: this
// 32-bit process finds the 64-bit stand-in taskbar, runs RiloHook64.exe for it, and the 64-bit
// library draws what this process's library writes into the shared state.
//
//   rilo_wow64_tests.exe            the tests
//   rilo_wow64_tests.exe /hold N    a program that takes clock N through the host and waits
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "hook/test/StandInProcess.h"
#include "hook/test/StandInTaskbar.h"
#include "shell/RiloHookLibrary_win.h"
#include "shell/Taskbar_win.h"

namespace {

using standin::WaitFor;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kTextTolerance = 90;
constexpr LRESULT kAllPixels = standin::kClockWidth * standin::kClockHeight;

rilo::RiloHookLibrary g_library;

std::wstring HostPath() { return standin::BuildFile(L"RiloHook64.exe"); }

// Processes of this Wine prefix running RiloHook64.exe; with `end`, ended too.
int RunningHosts(bool end = false) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, L"RiloHook64.exe") != 0) continue;
        ++count;
        if (!end) continue;
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID)) {
            TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
    CloseHandle(snapshot);
    return count;
}

// The program's main window: takes the new clock whenever a taskbar says TaskbarCreated.
rilo::TaskbarClockHook* g_retaking = nullptr;
HWND g_retaken = nullptr;

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == rilo::TaskbarCreatedMessage() && g_retaking) {
        const HWND clock = standin::ClockOf(rilo::FindNotificationTaskbar());
        if (clock && g_retaking->Hook(hwnd, clock) == 1) g_retaken = clock;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateMainWindow() { return standin::CreateMainWindow(L"RiloWow64TestMain", MainProc); }

class ProgramWith64BitShell : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin::OnA64BitSystem()) << "not a 64-bit system: run it in the 64-bit Wine prefix";
        ASSERT_TRUE(shell_.Start(L"90", standin::kProgram64)) << "the 64-bit stand-in did not come up";
        main_ = CreateMainWindow();
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        g_retaking = nullptr;
        // A host a failed test left behind would hold the run's output open.
        RunningHosts(true);
        if (main_) DestroyWindow(main_);
    }

    LRESULT Pixels(COLORREF color, int tolerance = 0) const {
        return shell_.Query(standin::kCountPixels, color, tolerance);
    }
    bool DrawnByLibrary() const { return shell_.Query(standin::kClockProcIsOriginal) == 0 && Pixels(standin::kClockColor) == 0; }
    bool ItsOwnAgain() const {
        return shell_.Query(standin::kClockProcIsOriginal) == 1 && Pixels(standin::kClockColor) == kAllPixels;
    }

    standin::Process shell_;
    HWND main_ = nullptr;
};

TEST_F(ProgramWith64BitShell, OnlyThe64BitShellNeedsTheHost) {
    standin::Process shell32;
    ASSERT_TRUE(shell32.Start(L"30"));
    EXPECT_TRUE(rilo::WindowProcessIs64Bit(shell_.Clock()));
    EXPECT_FALSE(rilo::WindowProcessIs64Bit(shell32.Clock())) << "a 32-bit shell on a 64-bit system";
    EXPECT_FALSE(rilo::WindowProcessIs64Bit(main_)) << "this process";
}

// Through the host the 64-bit clock shows the lunar text this process sets, and comes back.
TEST_F(ProgramWith64BitShell, TheClockShowsTheLunarTextAndIsGivenBack) {
    rilo::TaskbarClockHook hook(g_library, HostPath());
    hook.SetColor(1, 0, kRed, kGreen, kBlue);
    hook.SetLunarString("十一月初九");
    ASSERT_EQ(hook.Hook(main_, shell_.Clock()), 1);
    EXPECT_TRUE(hook.Hosted());
    EXPECT_EQ(RunningHosts(), 1);
    // The placeholder the hook writes gives way to the text set after it.
    hook.SetLunarString("[农]十一月初九");
    EXPECT_TRUE(WaitFor([&] { return DrawnByLibrary() && Pixels(kBlue, kTextTolerance) > 0; }, 5000))
        << "magenta " << Pixels(standin::kClockColor) << ", blue " << Pixels(kBlue, kTextTolerance);
    EXPECT_GT(Pixels(kRed, kTextTolerance), 0) << "the time";
    EXPECT_GT(Pixels(kGreen, kTextTolerance), 0) << "the weekday";
    // Blue is the lunar text alone: without one nothing blue is left.
    hook.SetLunarString("");
    EXPECT_TRUE(WaitFor([&] { return Pixels(kBlue, kTextTolerance) == 0; }, 3000));
    EXPECT_GT(Pixels(kRed, kTextTolerance), 0);

    EXPECT_EQ(hook.UnHook(), 1);
    EXPECT_TRUE(WaitFor([&] { return ItsOwnAgain(); }, 3000)) << "magenta " << Pixels(standin::kClockColor);
    EXPECT_TRUE(WaitFor([] { return RunningHosts() == 0; }, 3000)) << "the host ends once it has given it back";
}

// Explorer restarted: the new taskbar's TaskbarCreated has the program take the new clock, with a
// new host; the one of the old clock is gone.
TEST_F(ProgramWith64BitShell, ARestartedShellHasItsClockTakenAgain) {
    rilo::TaskbarClockHook hook(g_library, HostPath());
    hook.SetColor(1, 0, kRed, kGreen, kBlue);
    ASSERT_EQ(hook.Hook(main_, shell_.Clock()), 1);
    EXPECT_TRUE(WaitFor([&] { return DrawnByLibrary(); }, 5000));
    g_retaking = &hook;
    g_retaken = nullptr;
    shell_.Stop();
    ASSERT_TRUE(shell_.Start(L"90", standin::kProgram64));
    EXPECT_TRUE(WaitFor([&] { return g_retaken == shell_.Clock(); }, 15000)) << "the new clock was not taken";
    hook.SetLunarString("[农]十一月初九");
    EXPECT_TRUE(WaitFor([&] { return DrawnByLibrary() && Pixels(kBlue, kTextTolerance) > 0; }, 5000));
    EXPECT_EQ(RunningHosts(), 1);
    g_retaking = nullptr;
    EXPECT_EQ(hook.UnHook(), 1);
    EXPECT_TRUE(WaitFor([&] { return ItsOwnAgain(); }, 3000));
}

// A program that is killed cannot stop its host: the host sees the program's process end, gives
// the clock back and ends.
TEST_F(ProgramWith64BitShell, AKilledProgramsHostGivesTheClockBackAndEnds) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const HWND clock = shell_.Clock();
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" /hold " +
                               std::to_wstring(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(clock)));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program = {};
    ASSERT_TRUE(CreateProcessW(self, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &program));
    EXPECT_TRUE(WaitFor([&] { return DrawnByLibrary(); }, 15000)) << "the program did not take the clock";
    EXPECT_EQ(RunningHosts(), 1);
    TerminateProcess(program.hProcess, 9);
    WaitForSingleObject(program.hProcess, 5000);
    CloseHandle(program.hProcess);
    CloseHandle(program.hThread);
    EXPECT_TRUE(WaitFor([&] { return ItsOwnAgain(); }, 10000)) << "magenta " << Pixels(standin::kClockColor);
    EXPECT_TRUE(WaitFor([] { return RunningHosts() == 0; }, 10000)) << "the host outlived the program";
}

// The program of the killed-program test: takes the clock through the host and waits, at most a
// minute, to be ended.
int HoldTheClock(const char* clockNumber) {
    const HWND clock =
        reinterpret_cast<HWND>(static_cast<INT_PTR>(static_cast<int>(std::strtoul(clockNumber, nullptr, 10))));
    HWND main = CreateMainWindow();
    rilo::TaskbarClockHook hook(g_library, HostPath());
    if (!main || hook.Hook(main, clock) != 1) return 2;
    Sleep(60000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "/hold") == 0) return HoldTheClock(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
