#include "ui/Prompts_win.h"

#include <commdlg.h>

#include "ui/WideText_win.h"

namespace rilo {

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
    if (!ChooseColorW(&choose)) return false;
    *colour = choose.rgbResult;
    return true;
}

bool WindowsPrompts::ChooseOpenFile(HWND owner, const std::vector<FileFilter>& filters, std::wstring* path) {
    // "label\0pattern\0...\0\0"
    std::wstring filter;
    for (const FileFilter& f : filters) {
        filter += f.label;
        filter.push_back(L'\0');
        filter += f.pattern;
        filter.push_back(L'\0');
    }
    filter.push_back(L'\0');
    std::wstring buffer(32768, L'\0');
    std::wstring directory;
    if (!path->empty()) {
        const auto slash = path->find_last_of(L"\\/");
        if (slash == std::wstring::npos) {
            path->copy(&buffer[0], buffer.size() - 1);
        } else {
            directory = path->substr(0, slash);
            path->substr(slash + 1).copy(&buffer[0], buffer.size() - 1);
        }
    }
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = owner;
    open.lpstrFilter = filters.empty() ? nullptr : filter.c_str();
    open.lpstrFile = &buffer[0];
    open.nMaxFile = static_cast<DWORD>(buffer.size());
    open.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
    open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&open)) return false;
    *path = buffer.c_str();
    return true;
}

bool WindowsPrompts::ChooseTextFont(HWND owner, LOGFONTW* font, COLORREF* colour) {
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.lpLogFont = font;
    choose.rgbColors = *colour;
    choose.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (!::ChooseFontW(&choose)) return false;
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
