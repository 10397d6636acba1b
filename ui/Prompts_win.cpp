#include "ui/Prompts_win.h"

#include <commdlg.h>

#include "ui/LateLibrary_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {
// The common dialogs come with their first chooser.
template <typename Function>
Function CommonDialog(const char* name) {
    return LateFunction<Function>(L"comdlg32.dll", name);
}
}  // namespace

int WindowsPrompts::Message(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) {
    return MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

bool WindowsPrompts::ChooseColour(HWND owner, COLORREF* colour) {
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.rgbResult = *colour;
    choose.lpCustColors = custom_;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    static const auto chooseColor = CommonDialog<decltype(&::ChooseColorW)>("ChooseColorW");
    if (!chooseColor || !chooseColor(&choose)) return false;
    *colour = choose.rgbResult;
    return true;
}

namespace {

// What the open and save choosers share: the type list, the name buffer and the folder they
// start in, taken from the path given.
class FileChooser {
public:
    FileChooser(HWND owner, const std::vector<FileFilter>& filters, const std::wstring& path) : buffer_(32768, L'\0') {
        // "label\0pattern\0...\0\0"
        for (const FileFilter& f : filters) {
            filter_ += f.label;
            filter_.push_back(L'\0');
            filter_ += f.pattern;
            filter_.push_back(L'\0');
        }
        filter_.push_back(L'\0');
        if (!path.empty()) {
            const auto slash = path.find_last_of(L"\\/");
            if (slash == std::wstring::npos) {
                path.copy(&buffer_[0], buffer_.size() - 1);
            } else {
                directory_ = path.substr(0, slash);
                path.substr(slash + 1).copy(&buffer_[0], buffer_.size() - 1);
            }
        }
        file_.lStructSize = sizeof file_;
        file_.hwndOwner = owner;
        file_.lpstrFilter = filters.empty() ? nullptr : filter_.c_str();
        file_.lpstrFile = &buffer_[0];
        file_.nMaxFile = static_cast<DWORD>(buffer_.size());
        file_.lpstrInitialDir = directory_.empty() ? nullptr : directory_.c_str();
    }
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;
    OPENFILENAMEW& Settings() { return file_; }
    std::wstring Chosen() const { return buffer_.c_str(); }

private:
    std::wstring filter_;
    std::wstring buffer_;
    std::wstring directory_;
    OPENFILENAMEW file_{};
};

}  // namespace

bool WindowsPrompts::ChooseOpenFile(HWND owner, const std::vector<FileFilter>& filters, std::wstring* path) {
    FileChooser chooser(owner, filters, *path);
    chooser.Settings().Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    static const auto openChooser = CommonDialog<decltype(&::GetOpenFileNameW)>("GetOpenFileNameW");
    if (!openChooser || !openChooser(&chooser.Settings())) return false;
    *path = chooser.Chosen();
    return true;
}

bool WindowsPrompts::ChooseSaveFile(HWND owner, const std::vector<FileFilter>& filters, const std::wstring& extension,
                                    std::wstring* path) {
    FileChooser chooser(owner, filters, *path);
    chooser.Settings().Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    chooser.Settings().lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    static const auto saveChooser = CommonDialog<decltype(&::GetSaveFileNameW)>("GetSaveFileNameW");
    if (!saveChooser || !saveChooser(&chooser.Settings())) return false;
    *path = chooser.Chosen();
    return true;
}

bool WindowsPrompts::ChooseTextFont(HWND owner, LOGFONTW* font, COLORREF* colour) {
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.lpLogFont = font;
    choose.rgbColors = *colour;
    choose.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    static const auto chooseFont = CommonDialog<decltype(&::ChooseFontW)>("ChooseFontW");
    if (!chooseFont || !chooseFont(&choose)) return false;
    *colour = choose.rgbColors;
    return true;
}

namespace {
WindowsPrompts g_windowsPrompts;
Prompts* g_prompts = &g_windowsPrompts;
}  // namespace

Prompts& CurrentPrompts() { return *g_prompts; }
void SetPrompts(Prompts* prompts) { g_prompts = prompts ? prompts : &g_windowsPrompts; }

void ShowError(HWND owner, const std::string& gbkText, UINT icon) {
    CurrentPrompts().Message(owner, Wide(gbkText), Wide("错误提示"), MB_OK | icon);
}

bool AskYesNo(HWND owner, const std::string& gbkText) {
    return CurrentPrompts().Message(owner, Wide(gbkText), Wide("操作提示"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace rilo
