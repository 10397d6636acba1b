// What asks the user and waits for an answer: message boxes, the colour chooser and the file
// chooser. Windows go through the installed prompts, so a test answers them itself instead of
// leaving a modal window that nobody closes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace rilo {

// One entry of a file chooser's type list: "声音文件 (*.wav)" with "*.wav".
struct FileFilter {
    std::wstring label;
    std::wstring pattern;  // several as "*.exe;*.bat"
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // MessageBoxW's answer (IDOK, IDYES, IDNO ...).
    virtual int Message(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) = 0;
    // True with `colour` changed when the user chose one; `colour` is where the chooser starts.
    virtual bool ChooseColour(HWND owner, COLORREF* colour) = 0;
    // True with `path` filled when the user chose a file that exists; `path` is where it starts.
    virtual bool ChooseOpenFile(HWND owner, const std::vector<FileFilter>& filters, std::wstring* path) = 0;
    // The save chooser: true with `path` filled when the user named a file to write (asked
    // first whether to replace one that exists); `path` is where it starts and `extension`
    // (without the dot) is added to a name typed without one. Prompts that show no save
    // chooser answer as a cancelled one.
    virtual bool ChooseSaveFile(HWND /*owner*/, const std::vector<FileFilter>& /*filters*/,
                                const std::wstring& /*extension*/, std::wstring* /*path*/) {
        return false;
    }
    // The font chooser with its effects (underline, strike-out, colour): true with `font` and
    // `colour` changed when the user chose; both are where it starts. Prompts that show no
    // font chooser answer as a cancelled one.
    virtual bool ChooseTextFont(HWND /*owner*/, LOGFONTW* /*font*/, COLORREF* /*colour*/) { return false; }
};

// The system's own dialogs.
class WindowsPrompts : public Prompts {
public:
    int Message(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) override;
    bool ChooseColour(HWND owner, COLORREF* colour) override;
    bool ChooseOpenFile(HWND owner, const std::vector<FileFilter>& filters, std::wstring* path) override;
    bool ChooseSaveFile(HWND owner, const std::vector<FileFilter>& filters, const std::wstring& extension,
                        std::wstring* path) override;
    bool ChooseTextFont(HWND owner, LOGFONTW* font, COLORREF* colour) override;

private:
    COLORREF custom_[16] = {};  // the chooser's own custom colours, kept for the run
};

// Never null: the system's dialogs unless set otherwise (nullptr restores them).
Prompts& CurrentPrompts();
void SetPrompts(Prompts* prompts);

// The program's two kinds of box: an error with title "错误提示", a yes/no question with title
// "操作提示" (true for yes).
void ShowError(HWND owner, const std::string& gbkText, UINT icon = MB_ICONINFORMATION);
bool AskYesNo(HWND owner, const std::string& gbkText);

}  // namespace rilo
