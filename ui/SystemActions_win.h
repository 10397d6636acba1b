// What the program does outside its own windows: the shell's open verb, the tray icon and the
// registry values it keeps. The program installs the real ones; tests record the calls.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace rilo {

class SystemActions {
public:
    virtual ~SystemActions() = default;
    // ShellExecuteW with the verb "open"; the shell's result (32 or less is a failure).
    virtual INT_PTR ShellOpen(HWND owner, const std::wstring& file, const std::wstring& parameters,
                              const std::wstring& directory, int show) = 0;
    virtual bool NotifyIcon(DWORD message, NOTIFYICONDATAW* data) = 0;
    // The string value `name` of `subKey` under `hive`, made with the key when missing.
    // False with the system's error number when it cannot be written.
    virtual bool WriteRegistryText(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                                   const std::wstring& value, DWORD* error) = 0;
    // A value or key that is not there counts as removed.
    virtual bool DeleteRegistryValue(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                                     DWORD* error) = 0;
    // False when the value is missing or not a string.
    virtual bool ReadRegistryText(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                                  std::wstring* value) = 0;
};

// The real system calls.
class WindowsSystemActions : public SystemActions {
public:
    INT_PTR ShellOpen(HWND owner, const std::wstring& file, const std::wstring& parameters,
                      const std::wstring& directory, int show) override;
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW* data) override;
    bool WriteRegistryText(HKEY hive, const std::wstring& subKey, const std::wstring& name, const std::wstring& value,
                           DWORD* error) override;
    bool DeleteRegistryValue(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                             DWORD* error) override;
    bool ReadRegistryText(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                          std::wstring* value) override;
};

// Never null: the real system actions unless set otherwise (nullptr restores them).
SystemActions& CurrentSystemActions();
void SetSystemActions(SystemActions* actions);

}  // namespace rilo
