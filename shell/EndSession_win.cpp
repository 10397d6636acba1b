#include "shell/EndSession_win.h"

#include <vector>

#include "base/TextCodec.h"
#include "notes/NoteDialog_win.h"
#include "ui/WideText_win.h"
#include "widgets/DeskCalendar_win.h"
#include "widgets/MiniClock_win.h"

namespace rilo {

namespace {

BOOL CALLBACK CollectEditedNotes(HWND window, LPARAM list) {
    auto* note = dynamic_cast<CNoteDialog*>(CDialog::FromHandle(window));
    if (note && note->Editing()) reinterpret_cast<std::vector<CNoteDialog*>*>(list)->push_back(note);
    return TRUE;
}

// ShutdownBlockReasonCreate and ...Destroy, which systems before Vista lack.
class ShutdownBlock {
public:
    ShutdownBlock(HWND window, const std::wstring& reason) : window_(window) {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        create_ = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(user32, "ShutdownBlockReasonCreate")));
        destroy_ = reinterpret_cast<Destroy>(reinterpret_cast<void*>(GetProcAddress(user32, "ShutdownBlockReasonDestroy")));
        blocked_ = create_ && destroy_ && create_(window_, reason.c_str());
    }
    ~ShutdownBlock() {
        if (blocked_) destroy_(window_);
    }
    ShutdownBlock(const ShutdownBlock&) = delete;
    ShutdownBlock& operator=(const ShutdownBlock&) = delete;

private:
    using Create = BOOL(WINAPI*)(HWND, LPCWSTR);
    using Destroy = BOOL(WINAPI*)(HWND);
    HWND window_;
    Create create_ = nullptr;
    Destroy destroy_ = nullptr;
    bool blocked_ = false;
};

}  // namespace

bool SaveBeforeSessionEnds(HWND window, const SessionWidgets& widgets) {
    if (widgets.deskCalendar) widgets.deskCalendar->StorePosition();
    if (widgets.miniClock) widgets.miniClock->StorePosition();
    std::vector<CNoteDialog*> notes;
    EnumThreadWindows(GetCurrentThreadId(), CollectEditedNotes, reinterpret_cast<LPARAM>(&notes));
    if (notes.empty()) return true;
    // Held only while a save runs: the system shows the reason instead of ending us midway.
    ShutdownBlock block(window, Wide("正在保存便签"));
    bool all = true;
    for (CNoteDialog* note : notes) all = note->SaveIfEdited() && all;
    return all;
}

}  // namespace rilo
