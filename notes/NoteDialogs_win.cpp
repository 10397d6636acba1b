#include "notes/NoteDialogs_win.h"

#include "notes/NoteRules.h"
#include "resources/resource.h"
#include "ui/DataExchange_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

constexpr int kTitleCharacters = 128;

// Over the note, which is topmost itself.
void CentreOnTop(HWND dialog) {
    CentreOnDesktop(dialog);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The executable's name without its extension.
std::wstring ProgramName() {
    wchar_t path[MAX_PATH * 2] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring name = path;
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.find_last_of(L'.'));
}

}  // namespace

CNoteColorsDialog::CNoteColorsDialog(COLORREF frame, COLORREF background, HWND owner)
    : CDialog(IDD_NOTE_COLORS, owner), frame_(frame), background_(background) {}

BOOL CNoteColorsDialog::OnInitDialog() {
    CentreOnTop(Hwnd());
    backButton_.AttachButton(Item(IDC_NOTECOLORS_BACK));
    frameButton_.AttachButton(Item(IDC_NOTECOLORS_FRAME));
    backButton_.SetColour(background_);
    frameButton_.SetColour(frame_);
    return TRUE;
}

bool CNoteColorsDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_NOTECOLORS_OK:
        background_ = backButton_.Colour();
        frame_ = frameButton_.Colour();
        EndDialog(IDOK);
        return true;
    case IDC_NOTECOLORS_CANCEL:
        EndDialog(IDCANCEL);
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

CNoteTitleDialog::CNoteTitleDialog(std::string gbkTitle, HWND owner)
    : CDialog(IDD_NOTE_TITLE, owner), title_(std::move(gbkTitle)) {}

BOOL CNoteTitleDialog::OnInitDialog() {
    CentreOnTop(Hwnd());
    SendDlgItemMessageW(Hwnd(), IDC_NOTETITLE_TEXT, EM_SETLIMITTEXT, kTitleCharacters, 0);
    SetItemTextGbk(Hwnd(), IDC_NOTETITLE_TEXT, title_);
    return TRUE;
}

bool CNoteTitleDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_NOTETITLE_OK: {
        // Measured in GBK bytes, as the note stores it: a title that does not fit is refused
        // here rather than cut short later.
        const std::string title = GetItemTextGbk(Hwnd(), IDC_NOTETITLE_TEXT);
        const NoteTitleCheck check = CheckNoteTitle(title);
        if (check != NoteTitleCheck::kAccepted) {
            CurrentPrompts().Message(Hwnd(), Wide(NoteTitleMessage(check)), ProgramName(), MB_OK);
            return true;
        }
        title_ = title;
        EndDialog(IDOK);
        return true;
    }
    case IDC_NOTETITLE_CANCEL:
        EndDialog(IDCANCEL);
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

}  // namespace rilo
