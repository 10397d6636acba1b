// "导入日历文件...": an .ics file the user chooses becomes reminders as the import of the sync
// core makes them (duplicates by UID skipped, all or nothing), with a summary of what came in
// and what was refused and why.
#pragma once

#include <windows.h>

namespace rilo {

void ImportCalendarFile(HWND owner);

}  // namespace rilo
