// Files the program reads only when they are there: pictures, sounds, programs, note bodies,
// the history database.
#pragma once

#include <string>

namespace rilo {

// True when a file of that path exists and can be opened for reading.
bool FileIsReadable(const std::wstring& path);

}  // namespace rilo
