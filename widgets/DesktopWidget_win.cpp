#include "widgets/DesktopWidget_win.h"

#include <cwchar>

#include "base/ProfileKeys.h"
#include "ui/WideText_win.h"

namespace rilo {

int SetWidgetTransparency(HWND window, LayeredAttributesCall layered, COLORREF key, int level) {
    if (!layered || !window) return 0;
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
    return layered(window, key, static_cast<BYTE>(WidgetAlpha(level)), LWA_COLORKEY | LWA_ALPHA) ? 1 : 0;
}

HMENU TransparencyMenu(int firstId, int currentLevel) {
    HMENU menu = ::CreatePopupMenu();
    for (int level = 0; level < 10; ++level) {
        wchar_t text[16];
        std::swprintf(text, 16, L"%d%%", level * 10);
        ::AppendMenuW(menu, MF_STRING | (level == currentLevel ? MF_CHECKED : MF_UNCHECKED), firstId + level, text);
    }
    return menu;
}

bool ReadProfilePosition(const std::wstring& profilePath, const wchar_t* key, WindowPositionFields* fields) {
    if (profilePath.empty()) return false;
    wchar_t text[128] = L"";
    ::GetPrivateProfileStringW(kProfileSection, key, L"", text, 128, profilePath.c_str());
    return ParseWindowPositionString(Gbk(text), fields);
}

void WriteProfilePosition(HWND window, const std::wstring& profilePath, const wchar_t* key, unsigned showCommand) {
    if (profilePath.empty()) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(window, &placement)) return;
    WindowPositionFields fields;
    fields.flags = placement.flags;
    fields.showCommand = showCommand;
    fields.minX = placement.ptMinPosition.x;
    fields.minY = placement.ptMinPosition.y;
    fields.maxX = placement.ptMaxPosition.x;
    fields.maxY = placement.ptMaxPosition.y;
    fields.left = placement.rcNormalPosition.left;
    fields.top = placement.rcNormalPosition.top;
    ::WritePrivateProfileStringW(kProfileSection, key, Wide(FormatWindowPositionString(fields)).c_str(),
                                 profilePath.c_str());
}

}  // namespace rilo
