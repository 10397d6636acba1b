// Answers the program's questions and choosers in tests, and records what was asked. No window
// is shown, so nothing waits for a user who is not there.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo::test {

class RecordingPrompts : public Prompts {
public:
    struct Asked {
        std::string text;   // GBK
        std::string title;  // GBK
        UINT flags;
    };
    std::vector<Asked> asked;
    int answer = IDOK;                // for every message box
    std::deque<COLORREF> colours;     // chosen in turn; empty: the chooser is cancelled
    std::deque<std::wstring> files;   // the same for the file chooser
    std::deque<std::wstring> saveFiles;  // the same for the save chooser
    int colourChoosers = 0;
    int fileChoosers = 0;
    struct SaveAsked {
        std::vector<FileFilter> filters;
        std::wstring extension;
        std::wstring start;
    };
    std::vector<SaveAsked> saveChoosers;

    int Message(HWND, const std::wstring& text, const std::wstring& title, UINT flags) override {
        asked.push_back({Gbk(text), Gbk(title), flags});
        return answer;
    }
    bool ChooseColour(HWND, COLORREF* colour) override {
        ++colourChoosers;
        if (colours.empty()) return false;
        *colour = colours.front();
        colours.pop_front();
        return true;
    }
    bool ChooseOpenFile(HWND, const std::vector<FileFilter>&, std::wstring* path) override {
        ++fileChoosers;
        if (files.empty()) return false;
        *path = files.front();
        files.pop_front();
        return true;
    }
    bool ChooseSaveFile(HWND, const std::vector<FileFilter>& filters, const std::wstring& extension,
                        std::wstring* path) override {
        saveChoosers.push_back({filters, extension, *path});
        if (saveFiles.empty()) return false;
        *path = saveFiles.front();
        saveFiles.pop_front();
        return true;
    }
    int Count(const std::string& gbkText) const {
        int n = 0;
        for (const Asked& a : asked) n += a.text == gbkText;
        return n;
    }
};

// Installs itself for the life of a test.
class ScopedPrompts : public RecordingPrompts {
public:
    ScopedPrompts() { SetPrompts(this); }
    ~ScopedPrompts() override { SetPrompts(nullptr); }
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;
};

}  // namespace rilo::test
