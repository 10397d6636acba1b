// The one edge between the program's GBK texts and the UTF-16 of the wide Windows calls.
#pragma once

#include <windows.h>

#include <string>

namespace rilo {

std::wstring Wide(const std::string& gbk);
std::string Gbk(const std::wstring& text);
// A path as SQLite wants it: UTF-8.
std::string Utf8Path(const std::wstring& path);
// UTF-8 texts of the network (addresses, names and answers of a calendar server).
inline std::string Utf8(const std::wstring& text) { return Utf8Path(text); }
std::wstring WideFromUtf8(const std::string& utf8);

// The system's text for an error number with the number kept, as "<text> (错误代码 5)";
// only "错误代码 N" when the system has no text for it.
std::wstring ErrorText(DWORD code);
std::wstring LastErrorText();  // ErrorText(GetLastError()), read before anything else runs

}  // namespace rilo
