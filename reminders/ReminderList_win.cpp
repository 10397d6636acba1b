#include "reminders/ReminderList_win.h"

#include "reminders/ReminderEditor_win.h"
#include "resources/resource.h"
#include "store/Database.h"
#include "ui/DataExchange_win.h"
#include "ui/Gdi_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"
#include "ui/Window_win.h"

namespace rilo {

namespace {
constexpr int kIconSize = 18;
}  // namespace

bool CReminderRows::Attach(HWND list) {
    if (!list || list_) return false;
    list_ = list;
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    images_.reset(ImageList_Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, kReminderClassCount, 0));
    for (int id = IDI_CATEGORY_FIRST; id <= IDI_CATEGORY_LAST && images_; ++id) {
        IconHandle icon(static_cast<HICON>(
            LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, kIconSize, kIconSize, LR_DEFAULTCOLOR)));
        ImageList_AddIcon(images_.get(), icon.get());  // a missing icon shifts none: the ids are ours
    }
    ListView_SetImageList(list, images_.get(), LVSIL_SMALL);
    RECT client{};
    GetClientRect(list, &client);
    const int width = client.right - GetSystemMetrics(SM_CXVSCROLL);
    const struct {
        const char* title;
        double share;
    } columns[] = {{"主题", 0.5}, {"提醒模式", 0.151}, {"下次提醒", 0.27}, {"有效", 0.078}};
    int index = 0;
    for (const auto& c : columns) {
        const std::wstring title = Wide(c.title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_CENTER;
        column.cx = static_cast<int>(width * c.share);
        column.pszText = const_cast<wchar_t*>(title.c_str());
        SendMessageW(list, LVM_INSERTCOLUMNW, index++, reinterpret_cast<LPARAM>(&column));
    }
    return true;
}

void CReminderRows::SetRows(std::vector<ListedReminder> rows) {
    rows_ = std::move(rows);
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemCountEx(list_, Count(), 0);
    InvalidateRect(list_, nullptr, TRUE);
}

void CReminderRows::UpdateRow(int index, ListedReminder row) {
    if (index < 0 || index >= Count()) return;
    rows_[static_cast<std::size_t>(index)] = std::move(row);
    ListView_RedrawItems(list_, index, index);
}

void CReminderRows::DeleteRow(int index) {
    if (index < 0 || index >= Count()) return;
    rows_.erase(rows_.begin() + index);
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemCountEx(list_, Count(), LVSICF_NOSCROLL);
    InvalidateRect(list_, nullptr, TRUE);
}

const ListedReminder* CReminderRows::Row(int index) const {
    return index >= 0 && index < Count() ? &rows_[static_cast<std::size_t>(index)] : nullptr;
}

int CReminderRows::FindId(std::int32_t id) const {
    for (int i = 0; i < Count(); ++i) {
        if (rows_[static_cast<std::size_t>(i)].id == id) return i;
    }
    return -1;
}

int CReminderRows::Selected() const {
    const int index = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    return index < Count() ? index : -1;
}

void CReminderRows::Select(int index) {
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (index >= 0 && index < Count()) {
        ListView_SetItemState(list_, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list_, index, FALSE);
    }
}

bool CReminderRows::HandleNotify(const NMHDR* header, LRESULT* result) const {
    if (header->hwndFrom != list_) return false;
    if (header->code == LVN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header));
        const ListedReminder* row = Row(info->item.iItem);
        if (!row) return false;
        const int column = info->item.iSubItem;
        if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
            const std::wstring& text = column >= 0 && column < 4 ? row->cells[column] : std::wstring();
            lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
        }
        if (info->item.mask & LVIF_IMAGE) info->item.iImage = column == 0 && row->image >= 0 ? row->image : I_IMAGENONE;
        *result = 0;
        return true;
    }
    if (header->code == NM_CUSTOMDRAW) {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            *result = CDRF_NOTIFYITEMDRAW;
            return true;
        }
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const int index = static_cast<int>(draw->nmcd.dwItemSpec);
            const ListedReminder* row = Row(index);
            // A selected row keeps the system's highlight, readable whatever its colour.
            const bool selected = ListView_GetItemState(list_, index, LVIS_SELECTED) != 0;
            if (row && !selected && row->colour != CLR_DEFAULT) draw->clrText = row->colour;
            *result = CDRF_DODEFAULT;
            return true;
        }
        *result = CDRF_DODEFAULT;
        return true;
    }
    return false;
}

CReminderListDialog::CReminderListDialog(HWND owner) : CDialog(IDD_REMINDER_LIST, owner) {}

BOOL CReminderListDialog::OnInitDialog() {
    CentreOnDesktop(Hwnd());
    list_.Attach(Item(IDC_REMLIST_LIST));
    AddNotifyRoute([this](const NMHDR* header, LRESULT* result) { return OnListNotify(header, result); });
    SetRadioIndex(Hwnd(), IDC_REMLIST_ALL, IDC_REMLIST_TODAY, kListToday);
    ShowWindow(Item(IDC_REMLIST_IMPORT), importer_ ? SW_SHOWNA : SW_HIDE);
    FillReminderList();
    return TRUE;
}

ListedReminder CReminderListDialog::RowOf(const ReminderRecord& r, COLORREF colour) {
    ListedReminder row;
    row.id = r.id;
    row.cells[0] = Wide(r.subject);
    row.cells[1] = Wide(ReminderFrequencyText(r.frequency));
    row.cells[2] = Wide(DateTimeText(r.alarmTime));
    row.cells[3] = Wide(ReminderEnabledText(r.enabled));
    row.image = r.category < kReminderClassCount ? r.category : -1;
    row.colour = colour;
    return row;
}

bool CReminderListDialog::FillReminderList() {
    const int filter = GetRadioIndex(Hwnd(), IDC_REMLIST_ALL, IDC_REMLIST_TODAY);
    const TimeValue now = Now();
    std::vector<ListedReminder> rows;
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
            rows.push_back(RowOf(record, kind == ListRow::kGreen ? kListGreen : kListRed));
        }
    }
    list_.SetRows(std::move(rows));
    UpdateWindow(list_.Hwnd());
    if (unreadable) {
        // An empty list would say there are no reminders; the file says nothing at the moment.
        ShowError(Hwnd(), "提醒数据读取失败, 列表中的提醒不完整, 请稍后再打开", MB_ICONSTOP);
    }
    return !unreadable;
}

void CReminderListDialog::Add() {
    if (EditReminderModal(Hwnd(), nullptr) == IDOK) FillReminderList();
}

void CReminderListDialog::Modify() {
    // The row selected now: an index kept from an earlier notification may name another
    // reminder after a refill or a delete.
    const int index = list_.Selected();
    if (index < 0) return;
    const std::int32_t id = list_.Row(index)->id;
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
    if (EditReminderModal(Hwnd(), &record) != IDOK) return;
    // The row follows the saved record; its colour and period wait for the next fill.
    const int row = list_.FindId(id);
    if (row >= 0) list_.UpdateRow(row, RowOf(record, list_.Row(row)->colour));
}

void CReminderListDialog::Delete() {
    const int index = list_.Selected();
    if (index < 0) return;
    if (!AskYesNo(Hwnd(), "你确定要删除该记录?")) return;
    const std::int32_t id = list_.Row(index)->id;
    if (!DeleteReminder(id)) {
        ShowError(Hwnd(), "删除没有成功, 该记录仍然保留", MB_ICONSTOP);
        return;
    }
    list_.DeleteRow(index);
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
    case IDC_REMLIST_IMPORT:
        if (code == BN_CLICKED && importer_) {
            importer_(Hwnd());
            FillReminderList();
        }
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

void ShowReminderList(HWND owner, CReminderListDialog::Importer importer) {
    CReminderListDialog dialog(owner);
    dialog.SetImporter(std::move(importer));
    dialog.DoModal();
}

}  // namespace rilo
