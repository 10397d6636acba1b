#include "festivals/FestivalListDialog_win.h"

#include "base/Clock.h"
#include "calendar/LunarCalendar.h"
#include "festivals/CalendarExport.h"
#include "festivals/FestivalEditDialog_win.h"
#include "festivals/FestivalForms.h"
#include "festivals/Festivals.h"
#include "resources/resource.h"
#include "ui/DataExchange_win.h"
#include "ui/Files_win.h"
#include "ui/Menu_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

constexpr int kTypeIconSize = 18;
// The name column shows the row's type icon, so every type reads at a glance.
constexpr int kIconColumn = 1;

struct Column {
    const char* title;
    double share;  // of the list's width less a scroll bar
    ColumnAlign align;
};
// Column 0 is hidden: it holds the row's image and the festival id as the item's data.
constexpr Column kColumns[] = {
    {"", 0, ColumnAlign::Left},
    {"节日名称", 0.2, ColumnAlign::Left},
    {"开始", 0.11, ColumnAlign::Centre},
    {"模式", 0.08, ColumnAlign::Centre},
    {"节日日期", 0.39, ColumnAlign::Left},
    {"优先级", 0.11, ColumnAlign::Centre},
    {"显示", 0.09, ColumnAlign::Centre},
};

}  // namespace

CFestivalListDialog::CFestivalListDialog(HWND parent) : CDialog(IDD_FESTIVAL_LIST, parent) {}

BOOL CFestivalListDialog::OnInitDialog() {
    CentreOnDesktop(Hwnd());
    list_.AttachList(Item(IDC_FESTLIST_LIST));
    SendMessageW(list_.Hwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_SUBITEMIMAGES, LVS_EX_SUBITEMIMAGES);
    list_.SetImages({IDI_FESTIVAL_SOLAR, IDI_FESTIVAL_LUNAR, IDI_FESTIVAL_WEEKDAY}, kTypeIconSize);
    AddNotifyRoute([this](const NMHDR* header, LRESULT* result) { return OnListNotify(header, result); });
    BuildColumns();
    type_ = kFestivalGregorian;
    SetRadioIndex(Hwnd(), IDC_FESTLIST_SOLAR, IDC_FESTLIST_WEEKDAY, type_);
    Fill();
    return TRUE;
}

void CFestivalListDialog::BuildColumns() {
    const int width = list_.AvailableWidth();
    for (const Column& c : kColumns) {
        list_.AddColumn(Wide(c.title), static_cast<int>(c.share * width), c.align);
    }
}

void CFestivalListDialog::Fill(std::int32_t select) {
    HWND list = list_.Hwnd();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    list_.Clear();
    for (const auto& entry : Festivals()) {
        const FestivalRecord& r = *entry.second;
        if (r.type != type_) continue;
        ReportRow row;
        for (const std::string& cell : FestivalListCells(r)) row.Add(cell);
        row.image = r.type;
        row.text = static_cast<COLORREF>(r.colour);
        row.data = static_cast<LPARAM>(r.id);
        // At the top, so the rows end newest first.
        const int at = list_.InsertRow(0, row);
        if (at < 0) continue;
        LVITEMW icon = {};
        icon.mask = LVIF_IMAGE;
        icon.iItem = at;
        icon.iSubItem = kIconColumn;
        icon.iImage = r.type;
        SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&icon));
    }
    list_.EnsureVisible(list_.Count() - 1);
    if (select != 0) list_.Select(list_.FindData(static_cast<LPARAM>(select)));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void CFestivalListDialog::ReadChosenType() {
    const int chosen = GetRadioIndex(Hwnd(), IDC_FESTLIST_SOLAR, IDC_FESTLIST_WEEKDAY);
    if (chosen < 0 || chosen == type_) return;
    type_ = chosen;
    Fill();
}

void CFestivalListDialog::AddNewFestival() {
    ReadChosenType();
    CFestivalEditDialog editor(type_, nullptr, Hwnd());
    if (editor.DoModal() == IDOK) Fill(editor.SavedId());
}

void CFestivalListDialog::EditRow(int row) {
    if (row < 0) return;
    ReadChosenType();
    const auto id = static_cast<std::int32_t>(list_.RowData(row));
    const FestivalRecord* record = FindFestival(id);
    if (!record) return;
    CFestivalEditDialog editor(type_, record, Hwnd());
    if (editor.DoModal() == IDOK) Fill(id);
}

void CFestivalListDialog::DeleteSelected() {
    const int row = list_.Selected();
    if (row < 0) return;
    if (!AskYesNo(Hwnd(), "你确定要删除该记录?")) return;
    std::string error;
    if (!RemoveFestival(static_cast<std::int32_t>(list_.RowData(row)), &error)) {
        ShowError(Hwnd(), "节日没有从数据文件删除: " + error, MB_ICONSTOP);
        return;
    }
    Fill();
}

void CFestivalListDialog::ExportCalendarFile() {
    std::wstring path = L"RiloCalendar.ics";
    const std::vector<FileFilter> filters = {{Wide("日历文件 (*.ics)"), L"*.ics"}, {Wide("所有文件 (*.*)"), L"*.*"}};
    if (!CurrentPrompts().ChooseSaveFile(Hwnd(), filters, L"ics", &path)) return;
    std::tm today{};
    if (!ToLocalTime(Now(), &today)) return;
    const std::int64_t first = DaysFromCivil(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    std::string error;
    if (!SaveWholeFile(path, ExportCalendar(first, TenYearsFrom(first)), &error)) {
        ShowError(Hwnd(), "日历没有导出: " + error, MB_ICONSTOP);
    }
}

void CFestivalListDialog::ShowListMenu(POINT at) { TrackResourcePopup(Hwnd(), IDR_POPUPS, POPUP_FESTIVAL, at); }

INT_PTR CFestivalListDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A right click comes as NM_RCLICK; the menu key and Shift+F10 on the list as this.
    if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == list_.Hwnd() && lParam == -1) {
        ShowListMenu(ContextMenuPoint(list_.Hwnd(), lParam));
        return TRUE;
    }
    return CDialog::HandleMessage(message, wParam, lParam);
}

bool CFestivalListDialog::OnListNotify(const NMHDR* header, LRESULT* result) {
    if (header == nullptr || header->hwndFrom != list_.Hwnd()) return false;
    switch (header->code) {
    case NM_CUSTOMDRAW:
        return list_.HandleNotify(header, result);
    case NM_DBLCLK:
        EditRow(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
        *result = 0;
        return true;
    case NM_RCLICK: {
        const DWORD at = GetMessagePos();
        ShowListMenu(POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))});
        *result = 0;
        return true;
    }
    default:
        return false;
    }
}

bool CFestivalListDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_FESTLIST_SOLAR:
    case IDC_FESTLIST_LUNAR:
    case IDC_FESTLIST_WEEKDAY:
        if (code == BN_CLICKED) ReadChosenType();
        return true;
    case ID_FESTIVAL_ADD:
        AddNewFestival();
        return true;
    case ID_FESTIVAL_MODIFY:
        EditRow(list_.Selected());
        return true;
    case ID_FESTIVAL_DELETE:
        DeleteSelected();
        return true;
    case IDC_FESTLIST_EXPORT:
        if (code == BN_CLICKED) ExportCalendarFile();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

}  // namespace rilo
