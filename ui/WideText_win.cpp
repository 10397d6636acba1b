#include "ui/WideText_win.h"

#include <cwchar>

#include "base/TextCodec.h"

namespace rilo {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");

std::wstring Wide(const std::string& gbk) {
    const std::u16string text = GbkToUtf16(gbk);
    return std::wstring(text.begin(), text.end());
}

std::string Gbk(const std::wstring& text) {
    return Utf16ToGbk(std::u16string(text.begin(), text.end()));
}

std::string Utf8Path(const std::wstring& path) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) {
        WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), &out[0], n, nullptr, nullptr);
    }
    return out;
}

std::wstring WideFromUtf8(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

std::wstring ErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message;
    if (length != 0 && buffer != nullptr) {
        message.assign(buffer, length);
    }
    if (buffer != nullptr) {
        LocalFree(buffer);
    }
    // System texts end in a line break (and often a full stop) that would split a message box line.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    wchar_t number[40];
    std::swprintf(number, sizeof number / sizeof number[0], L"错误代码 %lu", static_cast<unsigned long>(code));
    return message.empty() ? std::wstring(number) : message + L" (" + number + L")";
}

std::wstring LastErrorText() {
    return ErrorText(GetLastError());
}

}  // namespace rilo
