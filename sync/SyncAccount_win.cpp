#include "sync/SyncAccount_win.h"

#include <wincrypt.h>

#include <vector>

#include "base/ProfileKeys.h"
#include "ui/LateLibrary_win.h"

namespace rilo {
namespace {

const wchar_t kKeyEnabled[] = L"SyncEnabled";
const wchar_t kKeyFestivals[] = L"SyncFestivals";
const wchar_t kKeyUrl[] = L"SyncUrl";
const wchar_t kKeyUser[] = L"SyncUser";
const wchar_t kKeyCalendar[] = L"SyncCalendar";
const wchar_t kKeyPassword[] = L"SyncPassword";
// Binds the sealed blob to this use, so that another program's DPAPI blob is not taken.
const wchar_t kEntropy[] = L"RiloCalendar calendar account";

std::wstring ReadKey(const std::wstring& profile, const wchar_t* key) {
    std::vector<wchar_t> value(8192, L'\0');
    GetPrivateProfileStringW(kProfileSection, key, L"", value.data(), static_cast<DWORD>(value.size()), profile.c_str());
    return value.data();
}

DATA_BLOB EntropyBlob() {
    DATA_BLOB blob;
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<wchar_t*>(kEntropy));
    blob.cbData = static_cast<DWORD>(sizeof kEntropy);
    return blob;
}

}  // namespace

std::wstring SealSecret(const std::wstring& secret) {
    static const auto protect = LateFunction<decltype(&::CryptProtectData)>(L"crypt32.dll", "CryptProtectData");
    if (!protect) return std::wstring();
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE*>(const_cast<wchar_t*>(secret.data()));
    in.cbData = static_cast<DWORD>(secret.size() * sizeof(wchar_t));
    DATA_BLOB entropy = EntropyBlob();
    DATA_BLOB out = {};
    if (!protect(&in, L"RiloCalendar", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return std::wstring();
    static const wchar_t kHex[] = L"0123456789abcdef";
    std::wstring hex;
    for (DWORD i = 0; i < out.cbData; ++i) {
        hex += kHex[out.pbData[i] >> 4];
        hex += kHex[out.pbData[i] & 15];
    }
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return hex;
}

bool UnsealSecret(const std::wstring& sealed, std::wstring* secret) {
    secret->clear();
    static const auto unprotect = LateFunction<decltype(&::CryptUnprotectData)>(L"crypt32.dll", "CryptUnprotectData");
    if (!unprotect || sealed.empty() || sealed.size() % 2) return false;
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i < sealed.size(); i += 2) {
        auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1; };
        const int high = digit(sealed[i]), low = digit(sealed[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<BYTE>(high * 16 + low));
    }
    DATA_BLOB in;
    in.pbData = bytes.data();
    in.cbData = static_cast<DWORD>(bytes.size());
    DATA_BLOB entropy = EntropyBlob();
    DATA_BLOB out = {};
    if (!unprotect(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
    if (out.cbData % sizeof(wchar_t) == 0) {
        secret->assign(reinterpret_cast<const wchar_t*>(out.pbData), out.cbData / sizeof(wchar_t));
    }
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return out.cbData % sizeof(wchar_t) == 0;
}

StoredAccount LoadAccount(const std::wstring& profilePath) {
    StoredAccount account;
    account.enabled = ReadKey(profilePath, kKeyEnabled) == L"1";
    account.festivals = ReadKey(profilePath, kKeyFestivals) == L"1";
    account.url = ReadKey(profilePath, kKeyUrl);
    account.user = ReadKey(profilePath, kKeyUser);
    account.calendar = ReadKey(profilePath, kKeyCalendar);
    UnsealSecret(ReadKey(profilePath, kKeyPassword), &account.password);
    return account;
}

bool SaveAccount(const std::wstring& profilePath, const StoredAccount& account, std::wstring* error) {
    std::wstring sealed;
    if (!account.password.empty()) {
        sealed = SealSecret(account.password);
        if (sealed.empty()) {
            *error = L"密码无法加密保存 (DPAPI), 账户没有保存";
            return false;
        }
    }
    const struct {
        const wchar_t* key;
        std::wstring value;
    } entries[] = {
        {kKeyEnabled, account.enabled ? std::wstring(L"1") : std::wstring(L"0")},
        {kKeyFestivals, account.festivals ? std::wstring(L"1") : std::wstring(L"0")},
        {kKeyUrl, account.url},
        {kKeyUser, account.user},
        {kKeyCalendar, account.calendar},
        {kKeyPassword, sealed},
    };
    for (const auto& entry : entries) {
        if (!WritePrivateProfileStringW(kProfileSection, entry.key, entry.value.c_str(), profilePath.c_str())) {
            *error = L"账户无法写入配置文件 " + profilePath;
            return false;
        }
    }
    return true;
}

}  // namespace rilo
