#include "shell/SystemActions_win.h"

namespace rilo {

INT_PTR WindowsSystemActions::ShellOpen(HWND owner, const std::wstring& file, const std::wstring& parameters,
                                        const std::wstring& directory, int show) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", file.c_str(),
                                                   parameters.empty() ? nullptr : parameters.c_str(),
                                                   directory.empty() ? nullptr : directory.c_str(), show));
}

int WindowsSystemActions::ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) {
    return MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

bool WindowsSystemActions::NotifyIcon(DWORD message, NOTIFYICONDATAW* data) {
    return Shell_NotifyIconW(message, data) != FALSE;
}

namespace {
WindowsSystemActions g_realActions;
NoClockHook g_noHook;
SystemActions* g_actions = &g_realActions;
ClockHook* g_hook = &g_noHook;
}  // namespace

SystemActions& CurrentSystemActions() { return *g_actions; }
void SetSystemActions(SystemActions* actions) { g_actions = actions ? actions : &g_realActions; }
ClockHook& CurrentClockHook() { return *g_hook; }
void SetClockHook(ClockHook* hook) { g_hook = hook ? hook : &g_noHook; }

}  // namespace rilo
