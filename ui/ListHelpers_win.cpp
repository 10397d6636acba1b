#include "ui/ListHelpers_win.h"

#include <functional>

#include "ui/WideText_win.h"

namespace rilo {

namespace {

// The two families of messages that do the same for the two classes.
struct BoxMessages {
    UINT add, setData, getData, setSelection, getSelection, textLength, text, reset, count;
};

constexpr BoxMessages kComboMessages = {CB_ADDSTRING,  CB_SETITEMDATA,  CB_GETITEMDATA,
                                        CB_SETCURSEL,  CB_GETCURSEL,    CB_GETLBTEXTLEN,
                                        CB_GETLBTEXT,  CB_RESETCONTENT, CB_GETCOUNT};
constexpr BoxMessages kListMessages = {LB_ADDSTRING, LB_SETITEMDATA, LB_GETITEMDATA, LB_SETCURSEL, LB_GETCURSEL,
                                       LB_GETTEXTLEN, LB_GETTEXT,    LB_RESETCONTENT, LB_GETCOUNT};

const BoxMessages* MessagesOf(HWND box) {
    wchar_t name[16] = {};
    if (box == nullptr || GetClassNameW(box, name, 16) == 0) {
        return nullptr;
    }
    if (_wcsicmp(name, L"ComboBox") == 0) {
        return &kComboMessages;
    }
    // ComboLBox is the list a combo box drops down.
    if (_wcsicmp(name, L"ListBox") == 0 || _wcsicmp(name, L"ComboLBox") == 0) {
        return &kListMessages;
    }
    return nullptr;
}

// CB_ERR and LB_ERR are both -1; other failures (CB_ERRSPACE) are negative too.
int Answer(LRESULT result) {
    return result < 0 ? -1 : static_cast<int>(result);
}

// Selects the first item that matches; with none the selection is cleared.
bool SelectFirst(HWND box, const std::function<bool(int)>& matches) {
    const int count = ListItemCount(box);
    for (int i = 0; i < count; ++i) {
        if (matches(i)) {
            return SelectListItem(box, i);
        }
    }
    SelectListItem(box, -1);
    return false;
}

}  // namespace

int AddListItem(HWND box, const std::string& gbk, LPARAM data) {
    const BoxMessages* m = MessagesOf(box);
    if (m == nullptr) {
        return -1;
    }
    const std::wstring text = Wide(gbk);
    const int index = Answer(SendMessageW(box, m->add, 0, reinterpret_cast<LPARAM>(text.c_str())));
    if (index >= 0) {
        SendMessageW(box, m->setData, index, data);
    }
    return index;
}

void FillList(HWND box, const std::vector<std::string>& gbk) {
    ClearList(box);
    for (size_t i = 0; i < gbk.size(); ++i) {
        AddListItem(box, gbk[i], static_cast<LPARAM>(i));
    }
}

void ClearList(HWND box) {
    if (const BoxMessages* m = MessagesOf(box)) {
        SendMessageW(box, m->reset, 0, 0);
    }
}

int ListItemCount(HWND box) {
    const BoxMessages* m = MessagesOf(box);
    return m != nullptr ? Answer(SendMessageW(box, m->count, 0, 0)) : -1;
}

std::string ListItemText(HWND box, int index) {
    const BoxMessages* m = MessagesOf(box);
    if (m == nullptr || index < 0) {
        return std::string();
    }
    const int length = Answer(SendMessageW(box, m->textLength, index, 0));
    if (length < 0) {
        return std::string();
    }
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = Answer(SendMessageW(box, m->text, index, reinterpret_cast<LPARAM>(&text[0])));
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return Gbk(text);
}

LPARAM ListItemData(HWND box, int index) {
    const BoxMessages* m = MessagesOf(box);
    if (m == nullptr || index < 0 || index >= ListItemCount(box)) {
        return -1;
    }
    return static_cast<LPARAM>(SendMessageW(box, m->getData, index, 0));
}

bool SelectListItem(HWND box, int index) {
    const BoxMessages* m = MessagesOf(box);
    if (m == nullptr || index < -1 || index >= ListItemCount(box)) {
        return false;
    }
    SendMessageW(box, m->setSelection, static_cast<WPARAM>(index), 0);
    return SelectedListItem(box) == index;
}

bool SelectListData(HWND box, LPARAM data) {
    return SelectFirst(box, [&](int i) { return ListItemData(box, i) == data; });
}

bool SelectListText(HWND box, const std::string& gbk) {
    // Compared here rather than with CB_FINDSTRINGEXACT, which ignores case.
    return SelectFirst(box, [&](int i) { return ListItemText(box, i) == gbk; });
}

int SelectedListItem(HWND box) {
    const BoxMessages* m = MessagesOf(box);
    return m != nullptr ? Answer(SendMessageW(box, m->getSelection, 0, 0)) : -1;
}

LPARAM SelectedListData(HWND box) {
    const int index = SelectedListItem(box);
    return index >= 0 ? ListItemData(box, index) : -1;
}

std::string SelectedListText(HWND box) {
    return ListItemText(box, SelectedListItem(box));
}

}  // namespace rilo
