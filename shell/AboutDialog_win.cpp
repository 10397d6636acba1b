#include "shell/AboutDialog_win.h"

#include "resources/resource.h"
#include "shell/ShellRules.h"
#include "ui/DataExchange_win.h"
#include "ui/Prompts_win.h"
#include "ui/SystemActions_win.h"

namespace rilo {

void OpenHelpFile(HWND owner, const std::wstring& programDirectory) {
    const INT_PTR result =
        CurrentSystemActions().ShellOpen(owner, programDirectory + L"RiloCalendar.chm", L"", L"", SW_SHOWNORMAL);
    if (result <= 32) ShowError(GetDesktopWindow(), "打开帮助文件出错", 0);
}

CAboutDialog::CAboutDialog(std::wstring programDirectory, std::string notice, HWND parent)
    : CDialog(IDD_ABOUT, parent), programDirectory_(std::move(programDirectory)), notice_(std::move(notice)) {}

BOOL CAboutDialog::OnInitDialog() {
    CentreOnDesktop(Hwnd());
    SetItemTextGbk(Hwnd(), IDC_ABOUT_VERSION, kVersion);
    SetItemTextGbk(Hwnd(), IDC_ABOUT_NOTICE, notice_);
    // "确定" has the focus, not the version field, whose text would show selected.
    SetFocus(Item(IDC_ABOUT_OK));
    return FALSE;
}

bool CAboutDialog::OnCommand(int id, int code, HWND control) {
    if (code == BN_CLICKED && id == IDC_ABOUT_OK) {
        EndDialog(IDOK);
        return true;
    }
    if (code == BN_CLICKED && id == IDC_ABOUT_HELP) {
        OpenHelpFile(Hwnd(), programDirectory_);
        return true;
    }
    return CDialog::OnCommand(id, code, control);
}

}  // namespace rilo
