// The note window's two small dialogs: "便签操作" chooses the frame and background colours,
// "修改便签标题" changes the title. Both run modally over the note and hand their values back.
#pragma once

#include <windows.h>

#include <string>

#include "ui/ColourButton_win.h"
#include "ui/Dialog_win.h"

namespace rilo {

class CNoteColorsDialog : public CDialog {
public:
    CNoteColorsDialog(COLORREF frame, COLORREF background, HWND owner);
    // As chosen after IDOK; as given otherwise.
    COLORREF Frame() const { return frame_; }
    COLORREF Background() const { return background_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    COLORREF frame_, background_;
    CColourButton frameButton_, backButton_;
};

class CNoteTitleDialog : public CDialog {
public:
    CNoteTitleDialog(std::string gbkTitle, HWND owner);
    // The new title after IDOK; the given one otherwise.
    const std::string& Title() const { return title_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    std::string title_;
};

}  // namespace rilo
