// The calendar account in the application profile. The password is kept sealed with DPAPI
// (CryptProtectData, for this user of this machine) as hex digits, never in clear.
#pragma once

#include <windows.h>

#include <string>

namespace rilo {

struct StoredAccount {
    bool enabled = false;
    bool festivals = false;  // the festivals up to a calendar of their own at each sync
    std::wstring url, user, calendar, password;
};

// The account of the profile; an empty one (not enabled) when it names none. A password that
// cannot be unsealed (another user's, a damaged entry) reads as empty.
StoredAccount LoadAccount(const std::wstring& profilePath);
// False with the reason (the password could not be sealed, the profile not written).
bool SaveAccount(const std::wstring& profilePath, const StoredAccount& account, std::wstring* error);

// DPAPI for this user; exposed for the tests. Seal gives hex digits, "" on failure.
std::wstring SealSecret(const std::wstring& secret);
bool UnsealSecret(const std::wstring& sealed, std::wstring* secret);

}  // namespace rilo
