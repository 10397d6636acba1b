// "节日编辑": one festival's name, shown switch, begin year, colour, date rule and priority.
// "保存" checks and stores the fields and closes only when the database took them; "取消保存"
// and the close box store nothing.
#pragma once

#include <windows.h>

#include <cstdint>

#include "festivals/FestivalForms.h"
#include "ui/BrushCache_win.h"
#include "ui/ControlHelpers_win.h"
#include "ui/Dialog_win.h"
#include "ui/Window_win.h"

namespace rilo {

// A push button that marks the clicks it makes itself (pointer, space bar, BM_CLICK), so that
// its dialog tells them from the IDOK and IDCANCEL commands Enter and Escape produce.
class CClickOnlyButton : public CSubclass {
public:
    bool Clicking() const { return depth_ > 0; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int depth_ = 0;
};

class CFestivalEditDialog : public CDialog {
public:
    // Edits `editing`, a festival of the collection, or with nullptr a new festival of `type`.
    CFestivalEditDialog(int type, const FestivalRecord* editing, HWND parent = nullptr);

    FestivalForm ReadControls() const;
    // Checks and stores the shown fields and ends the dialog with IDOK; false, with the user
    // told why and the fields kept, when they were refused or the database failed.
    bool Save();
    // The festival that "保存" stored (the new row's id for a new festival); 0 before.
    std::int32_t SavedId() const { return savedId_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    INT_PTR OnCtlColor(HDC dc, HWND control, UINT message) override;

private:
    void Show(const FestivalForm& form);
    void ChooseColour();

    int type_;
    bool editing_;
    FestivalRecord record_;  // as given; a new festival's defaults
    COLORREF colour_;
    std::int32_t savedId_ = 0;
    CBrushCache brushes_;
    CClickOnlyButton save_, cancel_;
    CKeyboardStatic colourSwatch_;
};

}  // namespace rilo
