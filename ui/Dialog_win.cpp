#include "ui/Dialog_win.h"

#include "ui/Window_win.h"

namespace rilo {
namespace {

// The program's only message loop is the modal loop of a dialog, which gives keyboard messages
// to that dialog alone: without this, Tab, the arrows and the mnemonics did nothing in a
// modeless window (a note, the alarm window, the reminder editor opened from the desktop).
// Every modal loop passes its messages through the dialog message filter first. The wheel,
// which the system gives to the focus window, goes there to the window under the pointer.
thread_local HHOOK t_filterHook = nullptr;
thread_local bool t_inFilter = false;

LRESULT CALLBACK ModelessKeysFilter(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && msg != nullptr && msg->message == WM_MOUSEWHEEL) {
        const POINT at{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
        HWND target = WheelTarget(msg->hwnd, at);
        if (target != msg->hwnd) {
            SendMessageW(target, WM_MOUSEWHEEL, msg->wParam, msg->lParam);
            return TRUE;
        }
    }
    if (code == MSGF_DIALOGBOX && !t_inFilter && msg != nullptr && msg->hwnd != nullptr &&
        msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        HWND root = GetAncestor(msg->hwnd, GA_ROOT);
        const CDialog* dialog = CDialog::FromHandle(root);
        if (dialog != nullptr && !dialog->IsModal()) {
            t_inFilter = true;  // IsDialogMessage passes the message through this filter again
            const BOOL handled = IsDialogMessageW(root, msg);
            t_inFilter = false;
            if (handled) return TRUE;
        }
    }
    return CallNextHookEx(t_filterHook, code, wParam, lParam);
}

void FilterModelessKeys() {
    if (t_filterHook == nullptr) {
        t_filterHook = SetWindowsHookExW(WH_MSGFILTER, ModelessKeysFilter, nullptr, GetCurrentThreadId());
    }
}

}  // namespace

CDialog::CDialog(UINT templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
    if (hwnd_ != nullptr) {
        SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
        HWND hwnd = hwnd_;
        hwnd_ = nullptr;
        DestroyWindow(hwnd);
    }
}

INT_PTR CDialog::DoModal() {
    if (hwnd_ != nullptr) {
        return -1;
    }
    modal_ = true;
    const INT_PTR result = DialogBoxParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), parent_,
                                           StaticDialogProc, reinterpret_cast<LPARAM>(this));
    modal_ = false;
    return result;
}

HWND CDialog::CreateModeless() {
    if (hwnd_ != nullptr) {
        return hwnd_;
    }
    modal_ = false;
    FilterModelessKeys();
    return CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), parent_,
                              StaticDialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(INT_PTR result) {
    if (hwnd_ == nullptr) {
        return;
    }
    if (modal_) {
        ::EndDialog(hwnd_, result);
    } else {
        DestroyWindow(hwnd_);
    }
}

CDialog* CDialog::FromHandle(HWND hwnd) {
    if (hwnd == nullptr ||
        reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hwnd, DWLP_DLGPROC)) != StaticDialogProc) {
        return nullptr;
    }
    return reinterpret_cast<CDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
}

bool CDialog::OnCommand(int id, int, HWND) {
    // Keyboard Enter and Escape arrive as these two; swallowing them keeps the dialog open.
    return id == IDOK || id == IDCANCEL;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    case WM_CLOSE:
        OnClose();
        return TRUE;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (!OnNotify(reinterpret_cast<const NMHDR*>(lParam), &result)) return FALSE;
        return SetResult(result);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG:
        // A dialog procedure answers these with the brush itself.
        return OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message);
    default:
        return FALSE;
    }
}

bool CDialog::OnNotify(const NMHDR* header, LRESULT* result) {
    for (const NotifyRoute& route : notifyRoutes_) {
        if (route(header, result)) return true;
    }
    return false;
}

INT_PTR CDialog::SetResult(LRESULT result) {
    SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR CALLBACK CDialog::StaticDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CDialog*>(lParam);
        if (self != nullptr) {
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (self == nullptr) {
        return FALSE;
    }
    const INT_PTR result = self->HandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->hwnd_ = nullptr;
        self->OnFinalMessage();
    }
    return result;
}

}  // namespace rilo
