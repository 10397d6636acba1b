// A list view in report mode: full-row selection, a small-icon list of its own and a text and
// back colour per row.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/Gdi_win.h"
#include "ui/Window_win.h"

namespace rilo {

struct DestroyImageList {
    void operator()(HIMAGELIST list) const { ::ImageList_Destroy(list); }
};
using ImageListHandle = UniqueHandle<HIMAGELIST, DestroyImageList>;

enum class ColumnAlign { Left, Centre, Right };

// One row as the caller builds it. Cell 0 is the item's own text, the others its columns in
// order; missing cells are empty and cells beyond the columns are not kept. CLR_DEFAULT leaves a
// colour to the list.
struct ReportRow {
    std::vector<std::wstring> cells;
    int image = -1;  // index into the list's images; -1 for none
    COLORREF text = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
    LPARAM data = 0;  // the caller's, e.g. a record id

    void Add(const std::wstring& cell) { cells.push_back(cell); }
    void Add(const std::string& gbk);  // a record's GBK text
};

// Rows change only through this class, which keeps their colours beside the items in the same
// order. The colours reach the screen through NM_CUSTOMDRAW, which the list sends to its parent:
// the parent passes its WM_NOTIFY to HandleNotify. A selected row is drawn in the system's
// highlight colours, so it stays readable whatever its own colours are.
class CReportList : public CSubclass {
public:
    CReportList() = default;
    ~CReportList() override;

    // A visible, bordered, single-selection report list; nullptr on failure.
    HWND Create(HWND parent, int id, const RECT& rect);
    // Takes over a list view of a dialog template and puts it into report mode.
    bool AttachList(HWND list);

    // Index of the new column, -1 on failure.
    int AddColumn(const std::wstring& title, int width, ColumnAlign align = ColumnAlign::Left);
    bool SetColumnWidth(int column, int width);
    int ColumnCount() const;
    // The client width less a vertical scroll bar: what column widths given as shares divide.
    int AvailableWidth() const;

    // The images of the rows: the program's icons of these ids at size x size, in this order, so
    // image i is iconIds[i]. Fails, and keeps the previous images, when an icon is missing. The
    // list is the object's, freed when the control or the object goes.
    // `size` in 96-DPI units: the images are the list's DPI's.
    bool SetImages(const std::vector<int>& iconIds, int size = 16);
    HIMAGELIST Images() const { return images_.get(); }

    int AddRow(const ReportRow& row);              // at the end; its index, -1 on failure
    int InsertRow(int index, const ReportRow& row);  // before `index`; its index, -1 on failure
    bool UpdateRow(int index, const ReportRow& row);  // every cell, image, colours and data
    bool SetCell(int index, int column, const std::wstring& text);
    bool SetCell(int index, int column, const std::string& gbk);
    bool SetRowColours(int index, COLORREF text, COLORREF back);
    bool DeleteRow(int index);
    void Clear();

    int Count() const;
    std::wstring CellText(int index, int column) const;
    std::string CellGbk(int index, int column) const;
    LPARAM RowData(int index) const;  // 0 for a row that does not exist
    int RowImage(int index) const;    // -1 for none
    COLORREF RowTextColour(int index) const;
    COLORREF RowBackColour(int index) const;

    int Selected() const;        // the first selected row, -1 for none
    bool Select(int index);      // selects, focuses and scrolls to the row; -1 clears the selection
    int FindData(LPARAM data) const;  // the first row carrying `data`, -1 for none
    void EnsureVisible(int index);

    // Answers this list's NM_CUSTOMDRAW; false for every other notification.
    bool HandleNotify(const NMHDR* header, LRESULT* result);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct RowColours {
        COLORREF text;
        COLORREF back;
    };
    bool ValidRow(int index) const { return index >= 0 && index < static_cast<int>(colours_.size()); }
    bool WriteRow(int index, const ReportRow& row);
    LRESULT PaintRow(NMLVCUSTOMDRAW* draw) const;
    void DropImages();

    std::vector<RowColours> colours_;
    ImageListHandle images_;
};

}  // namespace rilo
