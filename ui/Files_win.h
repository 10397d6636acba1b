// Files the program reads only when they are there (pictures, sounds, programs, note bodies,
// the history database), and files it writes whole or not at all.
#pragma once

#include <string>

namespace rilo {

// True when a file of that path exists and can be opened for reading.
bool FileIsReadable(const std::wstring& path);

// Error texts are GBK, what failed and the system's reason, for the user as they stand.
// Sets `error` to `what` and the reason of the call that failed last; returns false.
bool FileFailure(std::string* error, const char* what);
// Creates the file anew, writes every byte and flushes it to the disk.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes, std::string* error);
// Puts `from` in the place of `to` in one step (replacing it); `to` stays as it was on failure.
bool ReplaceFileWith(const std::wstring& from, const std::wstring& to, std::string* error);
// Writes `bytes` beside `path` first and replaces `path` only with a whole copy: a failed save
// leaves the old file as it was and no half-written one.
bool SaveWholeFile(const std::wstring& path, const std::string& bytes, std::string* error);

}  // namespace rilo
