#include "reminders/ReminderList_win.h"

#include "reminders/ReminderEditor_win.h"
#include "resources/resource.h"
#include "store/Database.h"
#include "ui/DataExchange_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {

CReminderListDialog::CReminderListDialog(HWND owner, std::function<void()> changed)
    : CDialog(IDD_REMINDER_LIST, owner), changed_(std::move(changed)) {}

BOOL CReminderListDialog::OnInitDialog() {
    CentreOnDesktop(Hwnd());
    list_.AttachList(Item(IDC_REMLIST_LIST));
    std::vector<int> icons;
    for (int id = IDI_CATEGORY_FIRST; id <= IDI_CATEGORY_LAST; ++id) icons.push_back(id);
    list_.SetImages(icons, 18);
    const int width = list_.AvailableWidth();
    const struct {
        const char* title;
        double share;
    } columns[] = {{"主题", 0.5}, {"提醒模式", 0.151}, {"下次提醒", 0.27}, {"有效", 0.078}};
    for (const auto& c : columns) {
        list_.AddColumn(Wide(c.title), static_cast<int>(width * c.share), ColumnAlign::Centre);
    }
    AddNotifyRoute([this](const NMHDR* header, LRESULT* result) { return OnListNotify(header, result); });
    SetRadioIndex(Hwnd(), IDC_REMLIST_ALL, IDC_REMLIST_TODAY, kListToday);
    FillReminderList();
    return TRUE;
}

ReportRow CReminderListDialog::RowOf(const ReminderRecord& r, COLORREF colour) const {
    ReportRow row;
    row.Add(r.subject);
    row.Add(std::string(ReminderFrequencyText(r.frequency)));
    row.Add(DateTimeText(r.alarmTime));
    row.Add(std::string(ReminderEnabledText(r.enabled)));
    row.image = r.category < kReminderClassCount ? r.category : -1;
    row.text = colour;
    row.data = r.id;
    return row;
}

bool CReminderListDialog::FillReminderList() {
    const int filter = GetRadioIndex(Hwnd(), IDC_REMLIST_ALL, IDC_REMLIST_TODAY);
    const TimeValue now = Now();
    HWND list = list_.Hwnd();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    list_.Clear();
    bool unreadable = false;
    {
        ReadBatch batch(MainDatabase());  // one read transaction for the whole list
        for (const auto& entry : Reminders()) {
            const ListRow kind = ListRowFor(*entry.second, filter, now);
            if (kind == ListRow::kHidden) continue;
            ReminderRecord record;
            const ReminderRead read = ReadReminder(entry.first, &record);
            if (read == ReminderRead::kFailed) {
                unreadable = true;
                break;
            }
            if (read == ReminderRead::kMissing) continue;
            list_.AddRow(RowOf(record, kind == ListRow::kGreen ? kListGreen : kListRed));
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(list, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (unreadable) {
        // An empty list would say there are no reminders; the file says nothing at the moment.
        ShowError(Hwnd(), "提醒数据读取失败, 列表中的提醒不完整, 请稍后再打开", MB_ICONSTOP);
    }
    return !unreadable;
}

void CReminderListDialog::Add() {
    if (EditReminderModal(Hwnd(), nullptr, changed_) == IDOK) FillReminderList();
}

void CReminderListDialog::Modify() {
    // The row selected now: an index kept from an earlier notification may name another
    // reminder after a refill or a delete.
    const int index = list_.Selected();
    if (index < 0) return;
    const auto id = static_cast<std::int32_t>(list_.RowData(index));
    ReminderRecord record;
    const ReminderRead read = ReadReminder(id, &record);
    if (read == ReminderRead::kMissing) {
        list_.DeleteRow(index);
        ShowError(Hwnd(), "这个提醒已经不存在了", MB_ICONSTOP);
        return;
    }
    if (read == ReminderRead::kFailed) {
        ShowError(Hwnd(), "提醒数据读取失败, 请稍后再试", MB_ICONSTOP);
        return;
    }
    if (EditReminderModal(Hwnd(), &record, changed_) != IDOK) return;
    // The row follows the saved record; its colour and period wait for the next fill.
    const int row = list_.FindData(id);
    if (row >= 0) list_.UpdateRow(row, RowOf(record, list_.RowTextColour(row)));
}

void CReminderListDialog::Delete() {
    const int index = list_.Selected();
    if (index < 0) return;
    if (!AskYesNo(Hwnd(), "你确定要删除该记录?")) return;
    const auto id = static_cast<std::int32_t>(list_.RowData(index));
    if (!DeleteReminder(id)) {
        ShowError(Hwnd(), "删除没有成功, 该记录仍然保留", MB_ICONSTOP);
        return;
    }
    list_.DeleteRow(index);
    if (changed_) changed_();
}

bool CReminderListDialog::OnListNotify(const NMHDR* header, LRESULT* result) {
    if (header->hwndFrom != list_.Hwnd()) return false;
    if (header->code == NM_DBLCLK) {
        const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
        if (activate->iItem >= 0) {
            list_.Select(activate->iItem);
            Modify();
        }
        *result = 0;
        return true;
    }
    return list_.HandleNotify(header, result);
}

bool CReminderListDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_REMLIST_ALL:
    case IDC_REMLIST_MONTH:
    case IDC_REMLIST_WEEK:
    case IDC_REMLIST_TODAY:
        if (code == BN_CLICKED) FillReminderList();
        return true;
    case IDC_REMLIST_ADD:
        if (code == BN_CLICKED) Add();
        return true;
    case IDC_REMLIST_MODIFY:
        if (code == BN_CLICKED) Modify();
        return true;
    case IDC_REMLIST_DELETE:
        if (code == BN_CLICKED) Delete();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

void ShowReminderList(HWND owner, std::function<void()> changed) {
    CReminderListDialog dialog(owner, std::move(changed));
    dialog.DoModal();
}

}  // namespace rilo
