#include "ui/SystemActions_win.h"

namespace rilo {

INT_PTR WindowsSystemActions::ShellOpen(HWND owner, const std::wstring& file, const std::wstring& parameters,
                                        const std::wstring& directory, int show) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", file.c_str(),
                                                   parameters.empty() ? nullptr : parameters.c_str(),
                                                   directory.empty() ? nullptr : directory.c_str(), show));
}

bool WindowsSystemActions::NotifyIcon(DWORD message, NOTIFYICONDATAW* data) {
    return Shell_NotifyIconW(message, data) != FALSE;
}

bool WindowsSystemActions::WriteRegistryText(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                                             const std::wstring& value, DWORD* error) {
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(hive, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
        status = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
        RegCloseKey(key);
    }
    if (error) *error = static_cast<DWORD>(status);
    return status == ERROR_SUCCESS;
}

bool WindowsSystemActions::DeleteRegistryValue(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                                               DWORD* error) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(hive, subKey.c_str(), 0, KEY_SET_VALUE, &key);
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
    }
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    if (error) *error = static_cast<DWORD>(status);
    return status == ERROR_SUCCESS;
}

bool WindowsSystemActions::ReadRegistryText(HKEY hive, const std::wstring& subKey, const std::wstring& name,
                                            std::wstring* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, bytes = 0;
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &bytes);
        if (status == ERROR_SUCCESS) *value = text.c_str();
    } else if (status == ERROR_SUCCESS) {
        status = ERROR_INVALID_DATA;
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

namespace {
WindowsSystemActions g_realActions;
SystemActions* g_actions = &g_realActions;
}  // namespace

SystemActions& CurrentSystemActions() { return *g_actions; }
void SetSystemActions(SystemActions* actions) { g_actions = actions ? actions : &g_realActions; }

}  // namespace rilo
