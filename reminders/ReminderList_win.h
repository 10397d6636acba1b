// "计划提醒设置": the reminders of a period in a four-column report, green while still to come,
// red once fired or switched off; add, modify and delete through the editor.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reminders/ReminderRules.h"
#include "ui/Dialog_win.h"
#include "ui/ReportList_win.h"

namespace rilo {

constexpr COLORREF kListGreen = RGB(0, 190, 0);
constexpr COLORREF kListRed = RGB(255, 0, 0);

// One listed reminder: its four cells, category icon, text colour and id.
struct ListedReminder {
    std::int32_t id = 0;
    std::wstring cells[4];
    int image = -1;
    COLORREF colour = CLR_DEFAULT;
};

// The list view in owner-data mode: the rows stay here and the control asks for what it shows,
// so a fill costs one item count however many reminders there are. Its LVN_GETDISPINFO and
// NM_CUSTOMDRAW reach the parent, which passes them to HandleNotify.
class CReminderRows {
public:
    // The list of the template (LVS_OWNERDATA): full-row selection, the category icons and
    // the four columns.
    bool Attach(HWND list);
    HWND Hwnd() const { return list_; }

    void SetRows(std::vector<ListedReminder> rows);
    void UpdateRow(int index, ListedReminder row);
    void DeleteRow(int index);
    int Count() const { return static_cast<int>(rows_.size()); }
    const ListedReminder* Row(int index) const;
    int FindId(std::int32_t id) const;
    int Selected() const;  // -1 for none
    void Select(int index);

    bool HandleNotify(const NMHDR* header, LRESULT* result) const;

private:
    HWND list_ = nullptr;
    ImageListHandle images_;
    std::vector<ListedReminder> rows_;
};

class CReminderListDialog : public CDialog {
public:
    // Every add, change and delete reaches the calendar views through the store, at once.
    explicit CReminderListDialog(HWND owner = nullptr);
    // "导入日历文件...": what the button does with this dialog as owner; without it the button
    // is not shown.
    using Importer = std::function<void(HWND owner)>;
    void SetImporter(Importer importer) { importer_ = std::move(importer); }

    // Empties and refills the list for the chosen period; false when the table could not be
    // read (the user has been told).
    bool FillReminderList();
    const CReminderRows& List() const { return list_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnClose() override { EndDialog(IDCANCEL); }

private:
    static ListedReminder RowOf(const ReminderRecord& record, COLORREF colour);
    void Add();
    void Modify();
    void Delete();
    bool OnListNotify(const NMHDR* header, LRESULT* result);

    CReminderRows list_;
    Importer importer_;
};

// Runs the list modally.
void ShowReminderList(HWND owner, CReminderListDialog::Importer importer = nullptr);

}  // namespace rilo
