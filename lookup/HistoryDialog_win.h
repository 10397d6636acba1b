// "历史上的今天": the events of a chosen month and day of any year, from the history file
// beside the program, and the text of the event chosen.
#pragma once

#include <windows.h>

#include <string>

#include "lookup/History.h"
#include "ui/BrushCache_win.h"
#include "ui/Dialog_win.h"
#include "ui/Gdi_win.h"

namespace rilo {

constexpr int kHistoryMinWidth = 600;
constexpr int kHistoryMinHeight = 400;

class CHistoryDialog : public CDialog {
public:
    // `programDirectory` ends with a backslash; the file is looked for there only.
    CHistoryDialog(std::wstring programDirectory, HWND parent = nullptr);

    int Month() const { return month_; }
    int Day() const { return day_; }
    bool IsOpen() const { return history_.IsOpen(); }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    INT_PTR OnCtlColor(HDC dc, HWND control, UINT message) override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillDays();
    void FillEvents();
    void ShowEvent();
    void Layout();

    std::wstring path_;
    HistoryDatabase history_;
    int month_ = 1;
    int day_ = 1;
    int total_ = 0;
    int ofDay_ = 0;
    FontHandle titleFont_;
    CBrushCache brushes_;
};

}  // namespace rilo
