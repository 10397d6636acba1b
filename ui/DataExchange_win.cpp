#include "ui/DataExchange_win.h"

#include "base/TextCodec.h"
#include "ui/ControlHelpers_win.h"
#include "ui/WideText_win.h"

namespace rilo {

void SetCheck(HWND dialog, int id, int value) {
    CheckDlgButton(dialog, id, value != 0 ? BST_CHECKED : BST_UNCHECKED);
}

int GetCheck(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0; }

void SetRadioIndex(HWND dialog, int firstId, int lastId, int index) {
    for (int id = firstId; id <= lastId; ++id) SetCheck(dialog, id, id - firstId == index);
}

int GetRadioIndex(HWND dialog, int firstId, int lastId) {
    for (int id = firstId; id <= lastId; ++id) {
        if (GetCheck(dialog, id)) return id - firstId;
    }
    return -1;
}

void SetItemTextGbk(HWND dialog, int id, const std::string& gbk) { SetDlgItemTextW(dialog, id, Wide(gbk).c_str()); }

std::string GetItemTextGbk(HWND dialog, int id, std::size_t maxBytes) {
    const std::string text = Gbk(WindowText(GetDlgItem(dialog, id)));
    return maxBytes == std::string::npos ? text : TruncateGbk(text, maxBytes);
}

bool ItemTextFitsGbk(HWND dialog, int id) {
    const std::wstring text = WindowText(GetDlgItem(dialog, id));
    return IsGbkRepresentable(std::u16string(text.begin(), text.end()));
}

void EnableItems(HWND dialog, std::initializer_list<int> ids, bool enabled) {
    for (int id : ids) EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

void CentreOnDesktop(HWND window) {
    RECT work{}, box{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(window, &box);
    const int w = box.right - box.left, h = box.bottom - box.top;
    // One larger than the work area (a large scale on a small screen) keeps its caption in
    // it, where it can still be taken and moved.
    const int x = work.left + (work.right - work.left - w) / 2, y = work.top + (work.bottom - work.top - h) / 2;
    SetWindowPos(window, nullptr, x > work.left ? x : work.left, y > work.top ? y : work.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace rilo
