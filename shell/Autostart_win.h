// Starting with Windows: the per-user Run entry, which needs no administrator rights.
#pragma once

#include <string>

namespace rilo {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kRunValueName = L"RiloCalendar";

// Writes (on) or removes (off) the value "RiloCalendar" of the current user's Run key, holding
// the quoted executable path. A value of that name left in the local machine's Run key by an
// older release is removed where that is allowed. False with a GBK text naming the failure.
bool ApplyAutostart(bool enabled, const std::wstring& executablePath, std::string* error);
// True when the current user's Run entry starts this executable.
bool AutostartEntryPresent(const std::wstring& executablePath);

}  // namespace rilo
