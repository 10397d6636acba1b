#include "ui/ReportList_win.h"

#include "ui/ControlHelpers_win.h"
#include "ui/Dpi_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

// Styles a report list needs whoever made it. The image list is ours, so the control must not
// destroy it; a selection that stays visible while a button has the focus.
constexpr DWORD kReportStyles = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;

int FormatOf(ColumnAlign align) {
    switch (align) {
    case ColumnAlign::Centre:
        return LVCFMT_CENTER;
    case ColumnAlign::Right:
        return LVCFMT_RIGHT;
    default:
        return LVCFMT_LEFT;
    }
}

}  // namespace

void ReportRow::Add(const std::string& gbk) {
    cells.push_back(Wide(gbk));
}

CReportList::~CReportList() {
    // The control may outlive the object: it must not keep drawing from a freed image list.
    DropImages();
    Detach();
}

HWND CReportList::Create(HWND parent, int id, const RECT& rect) {
    return CreateChildControl(WC_LISTVIEWW, L"", WS_TABSTOP | LVS_SINGLESEL | kReportStyles, WS_EX_CLIENTEDGE,
                              parent, id, rect, [this](HWND list) { return AttachList(list); });
}

bool CReportList::AttachList(HWND list) {
    if (!Attach(list)) {
        return false;
    }
    const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
    SetWindowLongPtrW(list, GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | kReportStyles);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // Rows a template may have brought have no colours of ours.
    colours_.assign(static_cast<size_t>(Count()), RowColours{CLR_DEFAULT, CLR_DEFAULT});
    return true;
}

int CReportList::AddColumn(const std::wstring& title, int width, ColumnAlign align) {
    if (Hwnd() == nullptr) {
        return -1;
    }
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = FormatOf(align);
    column.cx = width;
    column.pszText = const_cast<wchar_t*>(title.c_str());
    column.iSubItem = ColumnCount();
    return static_cast<int>(
        SendMessageW(Hwnd(), LVM_INSERTCOLUMNW, column.iSubItem, reinterpret_cast<LPARAM>(&column)));
}

bool CReportList::SetColumnWidth(int column, int width) {
    return Hwnd() != nullptr && SendMessageW(Hwnd(), LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)) != 0;
}

int CReportList::ColumnCount() const {
    HWND header = Hwnd() != nullptr ? reinterpret_cast<HWND>(SendMessageW(Hwnd(), LVM_GETHEADER, 0, 0)) : nullptr;
    return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int CReportList::AvailableWidth() const {
    RECT client = {};
    if (Hwnd() != nullptr) {
        GetClientRect(Hwnd(), &client);
    }
    // The scroll bar's width: while the list is short it has none, and would get one later.
    return client.right - GetSystemMetrics(SM_CXVSCROLL);
}

bool CReportList::SetImages(const std::vector<int>& iconIds, int size) {
    if (Hwnd() == nullptr) {
        return false;
    }
    const UINT dpi = WindowDpi(Hwnd());
    const int pixels = Scale(size, dpi);
    ImageListHandle images(ImageList_Create(pixels, pixels, ILC_COLOR32 | ILC_MASK,
                                            static_cast<int>(iconIds.size()), 0));
    if (!images) {
        return false;
    }
    for (int id : iconIds) {
        IconHandle icon = IconForDpi(id, size, dpi);
        // The list copies the icon; image i has to be icon i, so a gap fails the whole list.
        if (!icon || ImageList_AddIcon(images.get(), icon.get()) < 0) {
            return false;
        }
    }
    SendMessageW(Hwnd(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images.get()));
    images_ = std::move(images);
    return true;
}

bool CReportList::WriteRow(int index, const ReportRow& row) {
    // Every column is written, so an update also empties the cells the row no longer has.
    const int columns = ColumnCount() > 0 ? ColumnCount() : 1;
    const std::wstring empty;
    for (int column = 0; column < columns; ++column) {
        const bool given = column < static_cast<int>(row.cells.size());
        if (!SetCell(index, column, given ? row.cells[static_cast<size_t>(column)] : empty)) {
            return false;
        }
    }
    LVITEMW item = {};
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = index;
    item.iImage = row.image >= 0 ? row.image : I_IMAGENONE;
    item.lParam = row.data;
    if (!SendMessageW(Hwnd(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
        return false;
    }
    return SetRowColours(index, row.text, row.back);
}

int CReportList::AddRow(const ReportRow& row) {
    return InsertRow(Count(), row);
}

int CReportList::InsertRow(int index, const ReportRow& row) {
    if (Hwnd() == nullptr) {
        return -1;
    }
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index < 0 || index > Count() ? Count() : index;
    item.pszText = const_cast<wchar_t*>(L"");
    // A sorted list may put it elsewhere: the answer is where it went.
    const int at = static_cast<int>(SendMessageW(Hwnd(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (at < 0) {
        return -1;
    }
    colours_.insert(colours_.begin() + at, RowColours{CLR_DEFAULT, CLR_DEFAULT});
    if (!WriteRow(at, row)) {
        DeleteRow(at);
        return -1;
    }
    return at;
}

bool CReportList::UpdateRow(int index, const ReportRow& row) {
    return ValidRow(index) && WriteRow(index, row);
}

bool CReportList::SetCell(int index, int column, const std::wstring& text) {
    if (!ValidRow(index)) {
        return false;
    }
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    return SendMessageW(Hwnd(), LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item)) != 0;
}

bool CReportList::SetCell(int index, int column, const std::string& gbk) {
    return SetCell(index, column, Wide(gbk));
}

bool CReportList::SetRowColours(int index, COLORREF text, COLORREF back) {
    if (!ValidRow(index)) {
        return false;
    }
    colours_[static_cast<size_t>(index)] = RowColours{text, back};
    SendMessageW(Hwnd(), LVM_REDRAWITEMS, index, index);
    return true;
}

bool CReportList::DeleteRow(int index) {
    if (!ValidRow(index) || !SendMessageW(Hwnd(), LVM_DELETEITEM, index, 0)) {
        return false;
    }
    colours_.erase(colours_.begin() + index);
    return true;
}

void CReportList::Clear() {
    if (Hwnd() != nullptr) {
        SendMessageW(Hwnd(), LVM_DELETEALLITEMS, 0, 0);
    }
    colours_.clear();
}

int CReportList::Count() const {
    return Hwnd() != nullptr ? static_cast<int>(SendMessageW(Hwnd(), LVM_GETITEMCOUNT, 0, 0)) : 0;
}

std::wstring CReportList::CellText(int index, int column) const {
    if (!ValidRow(index)) {
        return std::wstring();
    }
    // The list answers with the length it copied; a full buffer may mean a longer text.
    std::wstring text(64, L'\0');
    for (;;) {
        LVITEMW item = {};
        item.iSubItem = column;
        item.pszText = &text[0];
        item.cchTextMax = static_cast<int>(text.size());
        const auto copied = static_cast<size_t>(
            SendMessageW(Hwnd(), LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item)));
        if (copied + 1 < text.size()) {
            text.resize(copied);
            return text;
        }
        text.assign(text.size() * 2, L'\0');
    }
}

std::string CReportList::CellGbk(int index, int column) const {
    return Gbk(CellText(index, column));
}

LPARAM CReportList::RowData(int index) const {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!ValidRow(index) || !SendMessageW(Hwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
        return 0;
    }
    return item.lParam;
}

int CReportList::RowImage(int index) const {
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    if (!ValidRow(index) || !SendMessageW(Hwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
        return -1;
    }
    return item.iImage >= 0 ? item.iImage : -1;
}

COLORREF CReportList::RowTextColour(int index) const {
    return ValidRow(index) ? colours_[static_cast<size_t>(index)].text : CLR_DEFAULT;
}

COLORREF CReportList::RowBackColour(int index) const {
    return ValidRow(index) ? colours_[static_cast<size_t>(index)].back : CLR_DEFAULT;
}

int CReportList::Selected() const {
    if (Hwnd() == nullptr) {
        return -1;
    }
    return static_cast<int>(SendMessageW(Hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool CReportList::Select(int index) {
    if (Hwnd() == nullptr || (index != -1 && !ValidRow(index))) {
        return false;
    }
    LVITEMW clear = {};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    if (index == -1) {
        return true;
    }
    LVITEMW select = clear;
    select.state = LVIS_SELECTED | LVIS_FOCUSED;
    if (!SendMessageW(Hwnd(), LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&select))) {
        return false;
    }
    EnsureVisible(index);
    return true;
}

int CReportList::FindData(LPARAM data) const {
    if (Hwnd() == nullptr) {
        return -1;
    }
    LVFINDINFOW find = {};
    find.flags = LVFI_PARAM;
    find.lParam = data;
    return static_cast<int>(
        SendMessageW(Hwnd(), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

void CReportList::EnsureVisible(int index) {
    if (ValidRow(index)) {
        SendMessageW(Hwnd(), LVM_ENSUREVISIBLE, index, FALSE);
    }
}

bool CReportList::HandleNotify(const NMHDR* header, LRESULT* result) {
    if (header == nullptr || Hwnd() == nullptr || header->hwndFrom != Hwnd() || header->code != NM_CUSTOMDRAW) {
        return false;
    }
    // Custom draw answers through the sender's structure, which is writable.
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
    LRESULT answer = CDRF_DODEFAULT;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        answer = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        answer = PaintRow(draw);
        break;
    default:
        break;
    }
    if (result != nullptr) {
        *result = answer;
    }
    return true;
}

LRESULT CReportList::PaintRow(NMLVCUSTOMDRAW* draw) const {
    const int index = static_cast<int>(draw->nmcd.dwItemSpec);
    // The item state of the notification is not reliable for selection; the list's own is.
    if (!ValidRow(index) || SendMessageW(Hwnd(), LVM_GETITEMSTATE, index, LVIS_SELECTED) != 0) {
        return CDRF_DODEFAULT;
    }
    const RowColours& colours = colours_[static_cast<size_t>(index)];
    if (colours.text != CLR_DEFAULT) {
        draw->clrText = colours.text;
    }
    if (colours.back != CLR_DEFAULT) {
        draw->clrTextBk = colours.back;
    }
    return CDRF_NEWFONT;  // the control reads the colours back
}

void CReportList::DropImages() {
    if (images_ && Hwnd() != nullptr) {
        SendMessageW(Hwnd(), LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    }
    images_.reset();
}

LRESULT CReportList::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        // The images live exactly as long as the control.
        const LRESULT result = DefaultHandling(message, wParam, lParam);
        images_.reset();
        colours_.clear();
        return result;
    }
    if (message == WM_KEYUP && wParam == VK_APPS) {
        // The menu key asks for the context menu as Shift+F10 does, once, where not every
        // system's default handling does.
        SendMessageW(Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Hwnd()), -1);
        return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace rilo
