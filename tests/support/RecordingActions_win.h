// The system's actions recorded, never performed: a test sees what the program would do to
// the machine. Registry calls reach the test's own Wine prefix unless a test says otherwise;
// everything that would change the computer or play a sound is only written down.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/SystemActions_win.h"

namespace rilo::test {

class RecordingSystemActions : public WindowsSystemActions {
public:
    struct Call {
        std::string what;    // "open", "sound", "stop", "exit", "lock", "restart", "privilege", "clock", "zone",
                             // "utc clock", "dynamic zone",
                             // "holds", "elevated" (the file and its parameters)
        std::wstring text;   // the file, program or sound
        unsigned long value; // show command, flags, on/off
    };
    std::vector<Call> calls;
    INT_PTR openResult = 42;  // the shell's answer: above 32 is success
    bool fail = false;        // every action but the registry reports ERROR_ACCESS_DENIED

    INT_PTR ShellOpen(HWND, const std::wstring& file, const std::wstring&, const std::wstring&, int show) override {
        calls.push_back({"open", file, static_cast<unsigned long>(show)});
        return openResult;
    }
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW*) override {
        calls.push_back({"icon", L"", message});
        return true;
    }
    bool PlaySoundFile(const std::wstring& path, DWORD flags) override {
        calls.push_back({"sound", path, flags});
        return !fail;
    }
    void StopSound() override { calls.push_back({"stop", L"", 0}); }
    bool ExitWindowsSession(UINT flags, DWORD* error) override { return Record("exit", flags, error); }
    bool LockWorkstation(DWORD* error) override { return Record("lock", 0, error); }
    bool RestartComputer(DWORD* error) override { return Record("restart", 0, error); }
    bool SetShutdownPrivilege(bool enabled) override {
        calls.push_back({"privilege", L"", enabled ? 1ul : 0ul});
        return !fail;
    }
    bool SetLocalClock(const SYSTEMTIME& local, DWORD* error) override {
        return Record("clock", static_cast<unsigned long>(local.wHour * 10000 + local.wMinute * 100 + local.wSecond),
                      error);
    }
    bool SetTimeZone(const TIME_ZONE_INFORMATION& zone, DWORD* error) override {
        calls.push_back({"zone", zone.StandardName, static_cast<unsigned long>(zone.Bias)});
        if (error) *error = fail ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
        return !fail;
    }

    bool SetSystemClock(const SYSTEMTIME& utc, DWORD* error) override {
        utcClocks.push_back(utc);
        return Record("utc clock", static_cast<unsigned long>(utc.wHour * 10000 + utc.wMinute * 100 + utc.wSecond),
                      error);
    }
    bool SetDynamicTimeZone(const DYNAMIC_TIME_ZONE_INFORMATION& zone, DWORD* error) override {
        dynamicZones.push_back(zone);
        calls.push_back({"dynamic zone", zone.TimeZoneKeyName, static_cast<unsigned long>(zone.Bias)});
        if (error) *error = fail ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
        return !fail;
    }
    bool HoldsPrivilege(const wchar_t* name) override {
        calls.push_back({"holds", name, 0});
        return holdsPrivileges;
    }
    bool RunElevated(HWND, const std::wstring& file, const std::wstring& parameters, DWORD, DWORD* exitCode,
                     DWORD* error) override {
        calls.push_back({"elevated", file + L" " + parameters, 0});
        *exitCode = elevatedExit;
        if (error) *error = fail ? ERROR_CANCELLED : ERROR_SUCCESS;
        return !fail;
    }
    bool holdsPrivileges = true;  // as the process under Wine does
    DWORD elevatedExit = 0;       // the elevated copy's status

    std::vector<SYSTEMTIME> utcClocks;                        // every SetSystemClock, whole
    std::vector<DYNAMIC_TIME_ZONE_INFORMATION> dynamicZones;  // every SetDynamicTimeZone, whole

    // The calls of one kind, in order.
    std::vector<Call> Of(const std::string& what) const {
        std::vector<Call> found;
        for (const Call& c : calls) {
            if (c.what == what) found.push_back(c);
        }
        return found;
    }

private:
    bool Record(const char* what, unsigned long value, DWORD* error) {
        calls.push_back({what, L"", value});
        if (error) *error = fail ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
        return !fail;
    }
};

}  // namespace rilo::test
