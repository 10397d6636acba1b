// A tab control that shows one child dialog, its page, per tab.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/Dialog_win.h"

namespace rilo {

// The pages are the caller's CDialog objects with WS_CHILD templates; they must outlive this
// object (declare them before it). Each page is a sibling of the tab control, a child of the
// tab's parent, laid over the tab's display area just above the tab in the Z order. The tab's
// TCN_SELCHANGE goes to the parent: the parent passes its WM_NOTIFY to HandleNotify.
class CTabPages {
public:
    CTabPages() = default;
    CTabPages(const CTabPages&) = delete;
    CTabPages& operator=(const CTabPages&) = delete;

    // A visible tab control; nullptr on failure.
    HWND Create(HWND parent, int id, const RECT& rect);
    // Takes over a tab control of a dialog template.
    bool Attach(HWND tab);
    HWND Hwnd() const { return tab_; }

    // Creates the page's window and adds a tab titled `title` for it; the first page added is
    // shown, later ones start hidden. Returns the page's index, or -1 when the page has a window
    // already, its template is missing or is not a child template.
    int AddPage(CDialog& page, const std::wstring& title);
    int Count() const { return static_cast<int>(pages_.size()); }
    CDialog* Page(int index) const;

    // Makes `index` the current tab and shows its page only.
    bool Select(int index);
    int Current() const;

    // The tab's display area in the parent's client coordinates.
    RECT DisplayArea() const;
    // Lays every page over the display area again, after the tab moved or changed its size.
    void Layout();

    // Answers this tab's TCN_SELCHANGE; false for every other notification.
    bool HandleNotify(const NMHDR* header, LRESULT* result);

private:
    void Place(HWND page) const;
    void ShowOnly(int index) const;

    HWND tab_ = nullptr;
    std::vector<CDialog*> pages_;
};

}  // namespace rilo
