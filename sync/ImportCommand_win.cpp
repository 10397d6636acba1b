#include "sync/ImportCommand_win.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/TextCodec.h"
#include "store/RecordsListener.h"
#include "sync/Sync.h"
#include "sync/SyncSchedule.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

// The larger files are no one's calendar.
constexpr std::uintmax_t kMaxCalendarFileBytes = 32u << 20;

bool ReadCalendarFile(const std::wstring& path, std::string* text, std::string* why) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), code);
    if (code) {
        *why = "日历文件无法读取";
        return false;
    }
    if (size > kMaxCalendarFileBytes) {
        *why = "日历文件太大 (超过 32 MB), 没有导入";
        return false;
    }
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!in && !in.eof()) {
        *why = "日历文件无法读取";
        return false;
    }
    *text = buffer.str();
    return true;
}

}  // namespace

void ImportCalendarFile(HWND owner) {
    std::wstring path;
    if (!CurrentPrompts().ChooseOpenFile(owner, {{L"日历文件 (*.ics)", L"*.ics"}, {L"所有文件 (*.*)", L"*.*"}}, &path)) {
        return;
    }
    std::string text, why;
    if (!ReadCalendarFile(path, &text, &why)) {
        ShowError(owner, why, MB_ICONSTOP);
        return;
    }
    ImportOutcome outcome;
    std::string error;
    if (!ImportCalendar(text, Now(), &outcome, &error)) {
        // Rows taken back after they were told: the windows show the table as it is again.
        RaiseRecordsChanged(RecordKind::Reminders);
        ShowError(owner, "日历文件没有导入: " + Utf8ToGbk(error), MB_ICONSTOP);
        return;
    }
    CurrentPrompts().Message(owner, Wide(ImportSummaryText(outcome)), Wide("导入日历文件"), MB_OK | MB_ICONINFORMATION);
}

}  // namespace rilo
