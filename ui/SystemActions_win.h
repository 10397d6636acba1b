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

    // PlaySoundW of a file with SND_* flags (SND_FILENAME is added); false when it would not play.
    virtual bool PlaySoundFile(const std::wstring& path, DWORD flags) = 0;
    // Ends whatever sound is playing.
    virtual void StopSound() = 0;

    // The computer actions. Each returns false with the system's error number on failure.
    // ExitWindowsEx with the flags and no reason (log off, power off).
    virtual bool ExitWindowsSession(UINT flags, DWORD* error) = 0;
    // LockWorkStation, looked up in user32 at each call; missing: ERROR_PROC_NOT_FOUND.
    virtual bool LockWorkstation(DWORD* error) = 0;
    // InitiateSystemShutdown of this computer: no message, 30 seconds, nothing forced, restart.
    virtual bool RestartComputer(DWORD* error) = 0;
    // Enables or disables the process's "SeShutdownPrivilege"; true when the token could be
    // opened and the adjustment reported no error.
    virtual bool SetShutdownPrivilege(bool enabled) = 0;

    // The computer's clock and time zone.
    virtual bool SetLocalClock(const SYSTEMTIME& local, DWORD* error) = 0;
    virtual bool SetTimeZone(const TIME_ZONE_INFORMATION& zone, DWORD* error) = 0;

    // The clock in UTC (SetSystemTime) and the time zone with its own dates and key name
    // (SetDynamicTimeZoneInformation, or SetTimeZoneInformation where the system lacks it).
    // Both enable the privileges the calls need first; false with the system's error number.
    virtual bool SetSystemClock(const SYSTEMTIME& utc, DWORD* error) = 0;
    virtual bool SetDynamicTimeZone(const DYNAMIC_TIME_ZONE_INFORMATION& zone, DWORD* error) = 0;

    // True when the process's token holds the privilege `name` (enabled or not): a standard or
    // filtered token lacks "SeSystemtimePrivilege".
    virtual bool HoldsPrivilege(const wchar_t* name) = 0;
    // ShellExecuteExW of `file` with the verb "runas" (the one elevation prompt), then waits up
    // to `waitMs` for it to end. False with the system's error number when it did not start
    // (ERROR_CANCELLED: the user declined) or did not end in time; otherwise its exit status.
    virtual bool RunElevated(HWND owner, const std::wstring& file, const std::wstring& parameters, DWORD waitMs,
                             DWORD* exitCode, DWORD* error) = 0;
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
    bool PlaySoundFile(const std::wstring& path, DWORD flags) override;
    void StopSound() override;
    bool ExitWindowsSession(UINT flags, DWORD* error) override;
    bool LockWorkstation(DWORD* error) override;
    bool RestartComputer(DWORD* error) override;
    bool SetShutdownPrivilege(bool enabled) override;
    bool SetLocalClock(const SYSTEMTIME& local, DWORD* error) override;
    bool SetTimeZone(const TIME_ZONE_INFORMATION& zone, DWORD* error) override;
    bool SetSystemClock(const SYSTEMTIME& utc, DWORD* error) override;
    bool SetDynamicTimeZone(const DYNAMIC_TIME_ZONE_INFORMATION& zone, DWORD* error) override;
    bool HoldsPrivilege(const wchar_t* name) override;
    bool RunElevated(HWND owner, const std::wstring& file, const std::wstring& parameters, DWORD waitMs,
                     DWORD* exitCode, DWORD* error) override;
};

// Never null: the real system actions unless set otherwise (nullptr restores them).
SystemActions& CurrentSystemActions();
void SetSystemActions(SystemActions* actions);

}  // namespace rilo
