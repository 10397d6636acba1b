// "计划提醒设置": the reminders of a period in a four-column report, green while still to come,
// red once fired or switched off; add, modify and delete through the editor.
#pragma once

#include <windows.h>

#include <functional>

#include "reminders/ReminderRules.h"
#include "ui/Dialog_win.h"
#include "ui/ReportList_win.h"

namespace rilo {

constexpr COLORREF kListGreen = RGB(0, 190, 0);
constexpr COLORREF kListRed = RGB(255, 0, 0);

class CReminderListDialog : public CDialog {
public:
    // `changed` runs after every add, change and delete, so the calendar views show it at once.
    explicit CReminderListDialog(HWND owner = nullptr, std::function<void()> changed = {});

    // Empties and refills the list for the chosen period; false when the table could not be
    // read (the user has been told).
    bool FillReminderList();
    const CReportList& List() const { return list_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnClose() override { EndDialog(IDCANCEL); }

private:
    ReportRow RowOf(const ReminderRecord& record, COLORREF colour) const;
    void Add();
    void Modify();
    void Delete();
    bool OnListNotify(const NMHDR* header, LRESULT* result);

    std::function<void()> changed_;
    CReportList list_;
};

// Runs the list modally.
void ShowReminderList(HWND owner, std::function<void()> changed = {});

}  // namespace rilo
