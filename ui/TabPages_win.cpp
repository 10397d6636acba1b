#include "ui/TabPages_win.h"

#include "ui/ControlHelpers_win.h"

namespace rilo {

HWND CTabPages::Create(HWND parent, int id, const RECT& rect) {
    return CreateChildControl(WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, 0, parent, id, rect,
                              [this](HWND tab) { return Attach(tab); });
}

bool CTabPages::Attach(HWND tab) {
    if (tab == nullptr || tab_ != nullptr) {
        return false;
    }
    tab_ = tab;
    // Without it the tab paints its display area over the pages that lie on it.
    const LONG_PTR style = GetWindowLongPtrW(tab, GWL_STYLE);
    SetWindowLongPtrW(tab, GWL_STYLE, style | WS_CLIPSIBLINGS);
    return true;
}

int CTabPages::AddPage(CDialog& page, const std::wstring& title) {
    if (tab_ == nullptr || page.Hwnd() != nullptr) {
        return -1;
    }
    HWND parent = GetParent(tab_);
    page.SetParentWindow(parent);
    HWND hwnd = page.CreateModeless();
    if (hwnd == nullptr) {
        return -1;
    }
    // A pop-up template would become a window of its own, not a page on the tab.
    if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) == 0 || GetParent(hwnd) != parent) {
        page.EndDialog(IDCANCEL);
        return -1;
    }
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(title.c_str());
    const int index = static_cast<int>(
        SendMessageW(tab_, TCM_INSERTITEMW, pages_.size(), reinterpret_cast<LPARAM>(&item)));
    if (index < 0) {
        page.EndDialog(IDCANCEL);
        return -1;
    }
    pages_.insert(pages_.begin() + index, &page);
    // Just above the tab: the tab, clipping its siblings, leaves the page's area alone.
    HWND above = GetWindow(tab_, GW_HWNDPREV);
    SetWindowPos(hwnd, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Place(hwnd);
    if (Current() < 0) {
        SendMessageW(tab_, TCM_SETCURSEL, 0, 0);
    }
    ShowOnly(Current());
    return index;
}

CDialog* CTabPages::Page(int index) const {
    return index >= 0 && index < Count() ? pages_[static_cast<size_t>(index)] : nullptr;
}

bool CTabPages::Select(int index) {
    if (tab_ == nullptr || index < 0 || index >= Count()) {
        return false;
    }
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the pages follow here.
    SendMessageW(tab_, TCM_SETCURSEL, index, 0);
    ShowOnly(index);
    return true;
}

int CTabPages::Current() const {
    return tab_ != nullptr ? static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0)) : -1;
}

RECT CTabPages::DisplayArea() const {
    RECT area = {};
    if (tab_ == nullptr) {
        return area;
    }
    GetWindowRect(tab_, &area);
    MapWindowPoints(nullptr, GetParent(tab_), reinterpret_cast<POINT*>(&area), 2);
    SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

void CTabPages::Layout() {
    for (CDialog* page : pages_) {
        Place(page->Hwnd());
    }
}

void CTabPages::Place(HWND page) const {
    if (page == nullptr) {
        return;
    }
    const RECT area = DisplayArea();
    SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTabPages::ShowOnly(int index) const {
    for (int i = 0; i < Count(); ++i) {
        HWND page = pages_[static_cast<size_t>(i)]->Hwnd();
        if (page != nullptr) {
            ShowWindow(page, i == index ? SW_SHOWNA : SW_HIDE);
        }
    }
}

bool CTabPages::HandleNotify(const NMHDR* header, LRESULT* result) {
    if (header == nullptr || tab_ == nullptr || header->hwndFrom != tab_ || header->code != TCN_SELCHANGE) {
        return false;
    }
    ShowOnly(Current());
    if (result != nullptr) {
        *result = 0;
    }
    return true;
}

}  // namespace rilo
