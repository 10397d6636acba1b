// The month grid by keyboard and wheel, and for screen readers. The grid takes the focus when
// clicked or reached by Tab and keeps the arrows from the dialog's own navigation.
#include <windows.h>

#include "monthview/MonthAccessible_win.h"
#include "monthview/MonthPanel_win.h"
#include "ui/Window_win.h"

namespace rilo {

namespace {

bool Down(int key) { return GetKeyState(key) < 0; }

}  // namespace

POINT CMonthPanel::SelectedDayPoint() const {
    const int cell = CellOfDay(state_.year(), state_.month(), state_.CurrentDay());
    const RECT r = CellPixels(cell);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void CMonthPanel::DropAccessible() {
    if (!accessible_) return;
    accessible_->Disconnect();
    accessible_->Release();
    accessible_ = nullptr;
}

LRESULT CMonthPanel::CGridTabStop::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) {
        HWND grid = GetParent(Hwnd());
        HWND from = reinterpret_cast<HWND>(wParam);
        HWND dialog = GetAncestor(grid, GA_ROOT);
        SetFocus(from == grid ? GetNextDlgTabItem(dialog, Hwnd(), TRUE) : grid);
        return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

bool CMonthPanel::HandleInput(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* answer) {
    switch (message) {
    case WM_INITDIALOG:
        // Made after the template's controls, so that it comes last in the Tab order.
        gridTabStop_.Attach(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, Hwnd(),
                                            nullptr, ResourceModule(), nullptr));
        return false;
    case WM_LBUTTONDOWN:
        if (GetFocus() != Hwnd()) SetFocus(Hwnd());
        return false;  // the click selects as before
    case WM_MOUSEMOVE:
        if (keyTipCursor_.x != -1 || keyTipCursor_.y != -1) {
            // The system's own move at the unmoved pointer (a window shown under it) keeps the
            // tip a key showed; a real move hides it through the tip's relay.
            POINT cursor{};
            GetCursorPos(&cursor);
            if (cursor.x == keyTipCursor_.x && cursor.y == keyTipCursor_.y) {
                *answer = TRUE;
                return true;
            }
            keyTipCursor_ = POINT{-1, -1};
        }
        return false;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0);
        *answer = SetResult(0);
        return true;
    case WM_GETDLGCODE: {
        // The arrows move the day, not the focus; Enter opens the day's almanac as a double click
        // does, where the grid opens one; Escape stays the dialog's.
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        const bool enter = almanacOpener_ && key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
        *answer = SetResult(DLGC_WANTARROWS | (enter ? DLGC_WANTMESSAGE : 0));
        return true;
    }
    case WM_SETFOCUS:
        // The grid keeps the focus itself instead of handing it to the first list.
        NotifyWinEvent(EVENT_OBJECT_FOCUS, Hwnd(), OBJID_CLIENT, state_.CurrentDay());
        *answer = TRUE;
        return true;
    case WM_KILLFOCUS:
        tooltip_.Hide();
        keyTipCursor_ = POINT{-1, -1};
        if (state_.FocusShown()) {
            state_.HideFocus();
            Redraw();
        }
        return false;
    case WM_KEYDOWN:
        if (!OnKey(wParam)) return false;
        *answer = TRUE;
        return true;
    case WM_KEYUP:
        if (wParam != VK_APPS) return false;
        ShowDayMenu();
        *answer = TRUE;  // and no second menu from the system's WM_CONTEXTMENU
        return true;
    case WM_SYSKEYDOWN:
        if (wParam != VK_F10 || !Down(VK_SHIFT)) return false;
        ShowDayMenu();
        *answer = TRUE;
        return true;
    case WM_CONTEXTMENU:
        if (lParam != -1) return false;
        ShowDayMenu();
        *answer = TRUE;
        return true;
    case WM_GETOBJECT:
        if (static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
        if (!accessible_) accessible_ = new CMonthAccessible(this);
        *answer = SetResult(accessible_->Answer(wParam));
        return true;
    case WM_DESTROY:
        DropAccessible();
        return false;
    default:
        return false;
    }
}

bool CMonthPanel::OnKey(WPARAM key) {
    tooltip_.Hide();  // a key-shown tip goes on the next key
    keyTipCursor_ = POINT{-1, -1};
    const bool control = Down(VK_CONTROL);
    switch (key) {
    case VK_LEFT: state_.MoveByDays(-1); break;
    case VK_RIGHT: state_.MoveByDays(1); break;
    case VK_UP: state_.MoveByDays(-7); break;
    case VK_DOWN: state_.MoveByDays(7); break;
    case VK_PRIOR: state_.MoveByMonths(control ? -12 : -1); break;
    case VK_NEXT: state_.MoveByMonths(control ? 12 : 1); break;
    case VK_HOME: state_.MoveToToday(); break;
    case VK_APPS:
        return true;  // the menu comes as the key goes up
    case VK_RETURN:
        if (!almanacOpener_) return false;
        OpenAlmanac(state_.CurrentDay());
        return true;
    default:
        return false;
    }
    AfterKeyMove();
    return true;
}

void CMonthPanel::AfterKeyMove() {
    SelectLists();
    Redraw();
    NotifySelection();
    // The day's tip, as for a pointer resting on it.
    if (tooltip_.ShowAt(Hwnd(), SelectedDayPoint())) GetCursorPos(&keyTipCursor_);
}

void CMonthPanel::NotifySelection() {
    const LONG day = state_.CurrentDay();
    NotifyWinEvent(EVENT_OBJECT_SELECTION, Hwnd(), OBJID_CLIENT, day);
    if (GetFocus() == Hwnd()) NotifyWinEvent(EVENT_OBJECT_FOCUS, Hwnd(), OBJID_CLIENT, day);
}

void CMonthPanel::ShowDayMenu() {
    tooltip_.Hide();
    // The menu a right click on the selected day opens, there.
    const POINT at = SelectedDayPoint();
    SendMessageW(Hwnd(), WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
}

void CMonthPanel::OnWheel(int delta, bool years) {
    tooltip_.Hide();
    // Turning the wheel towards the user (a negative delta) shows the next month.
    const int notches = wheel_.Add(delta);
    if (notches == 0) return;
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        if (notches < 0) {
            years ? state_.NextYear() : state_.NextMonth();
        } else {
            years ? state_.PreviousYear() : state_.PreviousMonth();
        }
    }
    SelectLists();
    Redraw();
    NotifySelection();
}

}  // namespace rilo
