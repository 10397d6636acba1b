// "关于Rilo日历": the version, the notice and the help button.
#pragma once

#include <windows.h>

#include <string>

#include "ui/Dialog_win.h"

namespace rilo {

// Opens "RiloCalendar.chm" of the program directory with the shell's open verb; a failure is
// told with "打开帮助文件出错".
void OpenHelpFile(HWND owner, const std::wstring& programDirectory);

class CAboutDialog : public CDialog {
public:
    CAboutDialog(std::wstring programDirectory, std::string notice, HWND parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    std::wstring programDirectory_;
    std::string notice_;  // GBK
};

}  // namespace rilo
