// The end-to-end script's view into Wine where X shows too little, and its way to give the
// program commands without going through a menu again. Windows are named by their exact title
// (the script runs this under a UTF-8 locale, from which Wine makes the UTF-16 command line).
//
//   post_command post TITLE ID [CHILD]   posts WM_COMMAND ID to the window, or to its child
//                                        (a control id finds a control of a shown tab page too)
//   post_command visible TITLE           exit 0 when the window is visible, 1 when hidden
//   post_command rect TITLE [CHILD]      prints "x y width height" on the screen
//   post_command foreground              prints the title of the foreground window
//   post_command shown CLASS             prints "x y width height" of a visible window of the class
//   post_command type TITLE CHILD TEXT   WM_CHAR for each character of TEXT, as typed
//   post_command send TITLE CHILD MSG WPARAM LPARAM
//                                        SendMessage with numbers (0x... too); prints the result
//   post_command select TITLE CHILD ITEM chooses the combo box's item of that text and tells the
//                                        dialog, as a click on it would
//   post_command menus                   one line per visible pop-up menu, the one opened last at
//                                        the end: "x y width height top bottom", top and bottom
//                                        the menu's highlighted rows (-1 -1 when none is)
//   post_command codepage                prints the ANSI and OEM code pages Wine gave this process
//                                        from its locale, "1252 437" for en_US
//   post_command text TITLE CHILD        prints the control's text
//   post_command settext TITLE CHILD TEXT  sets the control's text
//   post_command count TITLE CHILD       prints the items of a list box, combo box or list view
//   post_command close TITLE             asks the window to close, as its close box does
//   post_command choose TITLE CHILD N    selects item N of a list box or combo box as a user
//                                        does: the dialog hears the selection change
//
// CHILD is a control id (a number) or a window class such as "#32770". Exit codes: 0 done,
// 1 the condition asked about does not hold, 2 wrong arguments, 3 no such window.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "ui/Gdi_win.h"

namespace {

using rilo::BitmapHandle;
using rilo::SelectGuard;
using rilo::WindowDC;

constexpr int kDone = 0, kNo = 1, kUsage = 2, kNoWindow = 3;

std::wstring TitleOf(HWND window) {
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

BOOL CALLBACK Collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// A visible window of that title wins over a hidden one: the program's hidden host frame or a
// dialog on its way out may carry the same text.
HWND FindTitled(const std::wstring& title) {
    HWND hidden = nullptr;
    for (HWND window : TopLevelWindows()) {
        if (TitleOf(window) != title) continue;
        if (IsWindowVisible(window)) return window;
        if (!hidden) hidden = window;
    }
    return hidden;
}

struct ChildSearch {
    std::wstring className;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ChildSearch*>(data);
    if (ClassOf(window) != search->className) return TRUE;
    search->found = window;
    return FALSE;
}

struct IdSearch {
    int id;
    HWND found;
};

// A control of a page (a child dialog on a tab): the one on the page shown wins.
BOOL CALLBACK MatchShownId(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<IdSearch*>(data);
    if (GetDlgCtrlID(window) != search->id || !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindChild(HWND parent, const std::wstring& child) {
    wchar_t* end = nullptr;
    const long id = std::wcstol(child.c_str(), &end, 10);
    if (!child.empty() && *end == L'\0') {
        if (HWND direct = GetDlgItem(parent, static_cast<int>(id))) return direct;
        IdSearch search{static_cast<int>(id), nullptr};
        EnumChildWindows(parent, MatchShownId, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    ChildSearch search{child, nullptr};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Text goes out as UTF-8 bytes whatever Wine makes of the console: the script reads titles.
void Write(DWORD stream, const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    bytes += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void Print(const std::wstring& text) { Write(STD_OUTPUT_HANDLE, text); }
void Complain(const std::wstring& text) { Write(STD_ERROR_HANDLE, L"post_command: " + text); }

// The window of that title, or its child when one is named; nullptr after saying what is missing.
HWND Target(const wchar_t* title, const wchar_t* child) {
    HWND window = FindTitled(title);
    if (!window) {
        Complain(L"no window titled \"" + std::wstring(title) + L"\"");
        return nullptr;
    }
    if (!child) return window;
    HWND found = FindChild(window, child);
    if (!found) Complain(L"\"" + std::wstring(title) + L"\" has no child " + child);
    return found;
}

std::wstring RectText(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L" " +
           std::to_wstring(r.bottom - r.top);
}

// The first and last rows of the menu's picture on the screen that are mostly highlight
// colour: the item the keyboard or the pointer has selected.
void HighlightedRows(const RECT& r, int* top, int* bottom) {
    *top = *bottom = -1;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    WindowDC screen(nullptr);
    rilo::MemoryDC memory = rilo::CreateMemoryDC(screen.get());
    BitmapHandle picture(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !picture) return;
    SelectGuard selected(memory.get(), picture.get());
    BitBlt(memory.get(), 0, 0, w, h, screen.get(), r.left, r.top, SRCCOPY);
    GdiFlush();
    // A DIB pixel is 0x00RRGGBB, a colour reference 0x00BBGGRR.
    auto pixel = [](COLORREF c) {
        return static_cast<DWORD>(GetRValue(c)) << 16 | static_cast<DWORD>(GetGValue(c)) << 8 | GetBValue(c);
    };
    const DWORD highlight = pixel(GetSysColor(COLOR_HIGHLIGHT));
    const DWORD menuHighlight = pixel(GetSysColor(COLOR_MENUHILIGHT));
    const auto* row = static_cast<const DWORD*>(bits);
    for (int y = 0; y < h; ++y, row += w) {
        int count = 0;
        for (int x = 0; x < w; ++x) {
            const DWORD p = row[x] & 0xFFFFFF;
            if (p == highlight || p == menuHighlight) ++count;
        }
        if (count * 2 < w) continue;
        if (*top < 0) *top = y;
        *bottom = y;
    }
}

int Menus() {
    // EnumWindows walks from the top of the z-order: the sub-menu opened last comes first.
    std::vector<HWND> menus;
    for (HWND window : TopLevelWindows()) {
        if (IsWindowVisible(window) && ClassOf(window) == L"#32768") menus.insert(menus.begin(), window);
    }
    for (HWND menu : menus) {
        RECT r{};
        GetWindowRect(menu, &r);
        int top = -1, bottom = -1;
        HighlightedRows(r, &top, &bottom);
        Print(RectText(menu) + L" " + std::to_wstring(top) + L" " + std::to_wstring(bottom));
    }
    return menus.empty() ? kNo : kDone;
}

// The items of a list control; -1 for a window of another class.
LRESULT ItemCount(HWND control) {
    const std::wstring name = ClassOf(control);
    if (name == L"ListBox") return SendMessageW(control, LB_GETCOUNT, 0, 0);
    if (name == L"ComboBox") return SendMessageW(control, CB_GETCOUNT, 0, 0);
    if (name == L"SysListView32") return SendMessageW(control, 0x1004 /* LVM_GETITEMCOUNT */, 0, 0);
    return -1;
}

bool Choose(HWND control, int index) {
    const std::wstring name = ClassOf(control);
    const bool combo = name == L"ComboBox";
    if (!combo && name != L"ListBox") return false;
    if (SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, index, 0) != index) return false;
    const int id = GetDlgCtrlID(control);
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
    return true;
}

int Usage() {
    Complain(L"usage: post_command post TITLE ID [CHILD] | visible TITLE | rect TITLE [CHILD] | foreground"
            L" | shown CLASS | menus | codepage | dpi | text TITLE CHILD | settext TITLE CHILD TEXT | count TITLE CHILD"
            L" | choose TITLE CHILD N | close TITLE | type TITLE CHILD TEXT | send TITLE CHILD MSG WPARAM LPARAM"
            L" | select TITLE CHILD ITEM");
    return kUsage;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    const std::wstring verb = argv[1];
    if (verb == L"post" && (argc == 4 || argc == 5)) {
        wchar_t* end = nullptr;
        const unsigned long id = std::wcstoul(argv[3], &end, 10);
        if (*end != L'\0' || id > 0xFFFF) return Usage();
        HWND target = Target(argv[2], argc == 5 ? argv[4] : nullptr);
        if (!target) return kNoWindow;
        if (!PostMessageW(target, WM_COMMAND, MAKEWPARAM(id, 0), 0)) {
            Complain(L"posting " + std::to_wstring(id) + L" failed, error " + std::to_wstring(GetLastError()));
            return kNoWindow;
        }
        return kDone;
    }
    if (verb == L"visible" && argc == 3) {
        HWND window = FindTitled(argv[2]);
        if (!window) return kNoWindow;
        return IsWindowVisible(window) ? kDone : kNo;
    }
    if (verb == L"rect" && (argc == 3 || argc == 4)) {
        HWND window = Target(argv[2], argc == 4 ? argv[3] : nullptr);
        if (!window) return kNoWindow;
        Print(RectText(window));
        return kDone;
    }
    if (verb == L"foreground" && argc == 2) {
        HWND window = GetForegroundWindow();
        if (!window) return kNo;
        Print(TitleOf(window));
        return kDone;
    }
    if (verb == L"shown" && argc == 3) {
        for (HWND window : TopLevelWindows()) {
            if (!IsWindowVisible(window) || ClassOf(window) != argv[2]) continue;
            Print(RectText(window));
            return kDone;
        }
        return kNo;
    }
    if (verb == L"menus" && argc == 2) return Menus();
    if (verb == L"dpi" && argc == 2) {
        HDC screen = GetDC(nullptr);
        Print(std::to_wstring(GetDeviceCaps(screen, LOGPIXELSY)));
        ReleaseDC(nullptr, screen);
        return kDone;
    }
    if (verb == L"codepage" && argc == 2) {
        Print(std::to_wstring(GetACP()) + L" " + std::to_wstring(GetOEMCP()));
        return kDone;
    }
    if ((verb == L"text" || verb == L"count") && argc == 4) {
        HWND control = Target(argv[2], argv[3]);
        if (!control) return kNoWindow;
        if (verb == L"text") {
            wchar_t text[4096] = L"";
            SendMessageW(control, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
            Print(text);
            return kDone;
        }
        const LRESULT n = ItemCount(control);
        if (n < 0) return kNo;
        Print(std::to_wstring(n));
        return kDone;
    }
    if (verb == L"close" && argc == 3) {
        HWND window = Target(argv[2], nullptr);
        if (!window) return kNoWindow;
        return PostMessageW(window, WM_CLOSE, 0, 0) ? kDone : kNoWindow;
    }
    if (verb == L"settext" && argc == 5) {
        HWND control = Target(argv[2], argv[3]);
        if (!control) return kNoWindow;
        SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]));
        return kDone;
    }
    if (verb == L"choose" && argc == 5) {
        HWND control = Target(argv[2], argv[3]);
        if (!control) return kNoWindow;
        return Choose(control, static_cast<int>(std::wcstol(argv[4], nullptr, 10))) ? kDone : kNo;
    }
    if (verb == L"type" && argc == 5) {
        HWND target = Target(argv[2], argv[3]);
        if (!target) return kNoWindow;
        for (const wchar_t* c = argv[4]; *c; ++c) SendMessageW(target, WM_CHAR, *c, 1);
        return kDone;
    }
    if (verb == L"send" && argc == 7) {
        HWND target = Target(argv[2], argv[3]);
        if (!target) return kNoWindow;
        Print(std::to_wstring(SendMessageW(target, static_cast<UINT>(std::wcstoul(argv[4], nullptr, 0)),
                                           static_cast<WPARAM>(std::wcstol(argv[5], nullptr, 0)),
                                           static_cast<LPARAM>(std::wcstol(argv[6], nullptr, 0)))));
        return kDone;
    }
    if (verb == L"select" && argc == 5) {
        HWND box = Target(argv[2], argv[3]);
        if (!box) return kNoWindow;
        const LRESULT index = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(argv[4]));
        if (index == CB_ERR) return kNo;
        SendMessageW(box, CB_SETCURSEL, index, 0);
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
        return kDone;
    }
    return Usage();
}
