// "自定义节日": the festivals of one binding type at a time, in each festival's colour, with
// the right-click menu that adds, modifies and deletes them, and a button that exports them with
// the yearly reminders as a calendar file. It closes only through its close box; Enter and Escape
// are swallowed.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/Dialog_win.h"
#include "ui/ReportList_win.h"

namespace rilo {

class CFestivalListDialog : public CDialog {
public:
    explicit CFestivalListDialog(HWND parent = nullptr);

    int ChosenType() const { return type_; }
    const CReportList& List() const { return list_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildColumns();
    // Fills the list with the chosen type's festivals, newest first; selects `select` if listed.
    void Fill(std::int32_t select = 0);
    void ReadChosenType();
    void AddNewFestival();
    void EditRow(int row);
    void DeleteSelected();
    // Asks for a file and saves the calendar of today and the next ten years in it.
    void ExportCalendarFile();
    bool OnListNotify(const NMHDR* header, LRESULT* result);
    // Add, modify and delete, from a right click or the keyboard's menu keys.
    void ShowListMenu(POINT at);

    CReportList list_;
    int type_ = 0;
};

}  // namespace rilo
