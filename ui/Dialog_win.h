// Dialog base for modal and modeless dialogs made from the program's dialog templates.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <vector>

namespace rilo {

// The dialog procedure binds `this` from the lParam of WM_INITDIALOG and unbinds at
// WM_NCDESTROY. Enter and Escape reach the dialog as IDOK and IDCANCEL commands, which the
// base swallows: the program's dialogs close through their own buttons and the close box.
class CDialog {
public:
    CDialog(UINT templateId, HWND parent = nullptr);
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;
    virtual ~CDialog();  // destroys a modeless window that still exists, without calling back

    // Runs the dialog modally; the EndDialog result, or -1 when it could not be made.
    INT_PTR DoModal();
    // Creates the modeless dialog (shown only when its template says WS_VISIBLE).
    HWND CreateModeless();
    // Modal: ends the loop with the result. Modeless: destroys the window.
    void EndDialog(INT_PTR result);

    HWND Hwnd() const { return hwnd_; }
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    UINT TemplateId() const { return templateId_; }
    bool IsModal() const { return modal_; }
    void SetParentWindow(HWND parent) { parent_ = parent; }
    static CDialog* FromHandle(HWND hwnd);

protected:
    // Return TRUE to let the system give the first control the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    // Return true when the command was handled.
    virtual bool OnCommand(int id, int code, HWND control);
    // The close box; the base ends the dialog with IDCANCEL.
    virtual void OnClose() { EndDialog(IDCANCEL); }
    // Called after WM_NCDESTROY, with the object unbound; a self-owning dialog deletes itself here.
    virtual void OnFinalMessage() {}
    // WM_NOTIFY: true with `result` set when handled. The base asks the routes in the order
    // they were added (list views and tab controls answer their own notifications there).
    virtual bool OnNotify(const NMHDR* header, LRESULT* result);
    using NotifyRoute = std::function<bool(const NMHDR* header, LRESULT* result)>;
    void AddNotifyRoute(NotifyRoute route) { notifyRoutes_.push_back(std::move(route)); }
    // WM_CTLCOLOR*: the brush for the control's background as the dialog procedure returns it
    // (CBrushCache::Answer gives it whole), or 0 for the system's colours.
    virtual INT_PTR OnCtlColor(HDC, HWND /*control*/, UINT /*message*/) { return 0; }
    // Dialog procedure semantics: TRUE when handled. Messages whose result is not the return
    // value (WM_NCHITTEST, WM_NOTIFY results) answer through SetResult.
    virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR SetResult(LRESULT result);

private:
    static INT_PTR CALLBACK StaticDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    HWND parent_;
    HWND hwnd_ = nullptr;
    bool modal_ = false;
    std::vector<NotifyRoute> notifyRoutes_;
};

}  // namespace rilo
