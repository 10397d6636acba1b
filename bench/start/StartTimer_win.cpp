// Times starts of a windowed program from outside it, under the same Wine server:
//   rilo_starttimer PROGRAM TITLE RUNS   for each start, the milliseconds from CreateProcess until
//                                        the window of that title exists, and until it exists
//                                        hidden with its thread waiting for input (the modal loop
//                                        has begun: the start is over); then the process is ended
//   rilo_starttimer PROGRAM TITLE RUNS LINGER_MS   the same, leaving each start running that much
//                                        longer before it is ended (for what follows the start)
//   rilo_starttimer --bare RUNS          this program started as a bare window loop, until its
//                                        window exists: what any Wine process costs to come up
// One line per start: "window_ms idle_ms". The moments of the launch, the window and the idle
// state go out as debug strings too, beside those the program marks its start with, for
// startup.sh --trace to read on one clock.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kBareTitle[] = L"rilo_starttimer bare";
constexpr DWORD kLimitMs = 60000;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A hidden window and a message loop, nothing else.
int BareLoop() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RiloStartTimerBare";
    RegisterClassW(&wc);
    CreateWindowExW(0, wc.lpszClassName, kBareTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

// A console program (the bare loop is this one) has no input-idle state: its window is the end.
bool TimeOneStart(const std::wstring& commandLine, const std::wstring& directory, const wchar_t* title,
                  bool console, DWORD lingerMs) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    LARGE_INTEGER t0, now;
    OutputDebugStringA("rilo start: launch");
    QueryPerformanceCounter(&t0);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
        std::fprintf(stderr, "rilo_starttimer: cannot start the program (error %lu)\n", GetLastError());
        return false;
    }
    double windowMs = -1, idleMs = -1;
    for (;;) {
        QueryPerformanceCounter(&now);
        const double elapsed = Milliseconds(t0, now);
        HWND window = FindWindowW(nullptr, title);
        if (window && windowMs < 0) {
            windowMs = elapsed;
            OutputDebugStringA("rilo start: window found");
        }
        if (window && !IsWindowVisible(window) && (console || WaitForInputIdle(process.hProcess, 0) == 0)) {
            idleMs = elapsed;
            OutputDebugStringA("rilo start: hidden and idle");
            break;
        }
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0 || elapsed > kLimitMs) break;
        Sleep(1);
    }
    if (idleMs >= 0) WaitForSingleObject(process.hProcess, lingerMs);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (idleMs < 0) {
        std::fprintf(stderr, "rilo_starttimer: the window never came up hidden and idle\n");
        return false;
    }
    std::printf("%.1f %.1f\n", windowMs, idleMs);
    std::fflush(stdout);
    return true;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"--bare-loop") return BareLoop();
    std::wstring commandLine, directory;
    const wchar_t* title = nullptr;
    int runs = 0;
    bool console = false;
    DWORD lingerMs = 0;
    if (argc == 3 && std::wstring(argv[1]) == L"--bare") {
        wchar_t self[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        commandLine = Quoted(self) + L" --bare-loop";
        title = kBareTitle;
        console = true;
        runs = _wtoi(argv[2]);
    } else if (argc == 4 || argc == 5) {
        if (argc == 5) lingerMs = static_cast<DWORD>(_wtoi(argv[4]));
        commandLine = Quoted(argv[1]);
        const std::wstring program = argv[1];
        const std::size_t slash = program.find_last_of(L"\\/");
        if (slash != std::wstring::npos) directory = program.substr(0, slash);
        title = argv[2];
        runs = _wtoi(argv[3]);
    }
    if (runs <= 0) {
        std::fprintf(stderr, "usage: rilo_starttimer PROGRAM TITLE RUNS [LINGER_MS] | --bare RUNS\n");
        return 2;
    }
    for (int i = 0; i < runs; ++i) {
        if (!TimeOneStart(commandLine, directory, title, console, lingerMs)) return 1;
    }
    return 0;
}
