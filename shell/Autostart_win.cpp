#include "shell/Autostart_win.h"

#include <windows.h>

#include "shell/ShellRules.h"
#include "ui/SystemActions_win.h"
#include "ui/WideText_win.h"

namespace rilo {

bool ApplyAutostart(bool enabled, const std::wstring& executablePath, std::string* error) {
    SystemActions& actions = CurrentSystemActions();
    DWORD code = 0;
    bool ok;
    if (enabled) {
        ok = actions.WriteRegistryText(HKEY_CURRENT_USER, kRunKey, kRunValueName, AutostartCommand(executablePath),
                                       &code);
        if (!ok && error) *error = "无法写入开机自动启动项: " + Gbk(ErrorText(code));
    } else {
        ok = actions.DeleteRegistryValue(HKEY_CURRENT_USER, kRunKey, kRunValueName, &code);
        if (!ok && error) *error = "无法删除开机自动启动项: " + Gbk(ErrorText(code));
    }
    // Older releases wrote the machine-wide entry; without rights it simply stays.
    std::wstring old;
    if (actions.ReadRegistryText(HKEY_LOCAL_MACHINE, kRunKey, kRunValueName, &old)) {
        actions.DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, kRunValueName, nullptr);
    }
    return ok;
}

bool AutostartEntryPresent(const std::wstring& executablePath) {
    std::wstring value;
    return CurrentSystemActions().ReadRegistryText(HKEY_CURRENT_USER, kRunKey, kRunValueName, &value) &&
           lstrcmpiW(value.c_str(), AutostartCommand(executablePath).c_str()) == 0;
}

}  // namespace rilo
