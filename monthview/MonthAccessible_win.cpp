#include "monthview/MonthAccessible_win.h"

#include <string>

#include "calendar/LunarCalendar.h"
#include "monthview/MonthPanel_win.h"
#include "ui/LateLibrary_win.h"
#include "ui/NamedAccessible_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

HRESULT GiveText(const std::wstring& text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = AccessibleText(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

void SetLong(VARIANT* v, long value) {
    v->vt = VT_I4;
    v->lVal = value;
}

void SetEmpty(VARIANT* v) { v->vt = VT_EMPTY; }

}  // namespace

LRESULT CMonthAccessible::Answer(WPARAM wParam) {
    JoinApartmentForReaders();
    static const auto answer = LateFunction<decltype(&::LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
    if (!answer) return 0;
    const LRESULT result = answer(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(this));
    return result < 0 ? 0 : result;
}

int CMonthAccessible::Days() const {
    const MonthViewState& s = panel_->State();
    return DaysInMonth(s.year(), s.month());
}

int CMonthAccessible::DayOf(const VARIANT& child) const {
    if (child.vt != VT_I4) return -1;
    if (child.lVal == CHILDID_SELF) return 0;
    return child.lVal >= 1 && child.lVal <= Days() ? static_cast<int>(child.lVal) : -1;
}

HRESULT CMonthAccessible::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!panel_) return RPC_E_DISCONNECTED;
    static const auto standard =
        LateFunction<decltype(&::CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
    if (!standard) return S_FALSE;
    return standard(panel_->Hwnd(), OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
}

HRESULT CMonthAccessible::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    if (!panel_) return RPC_E_DISCONNECTED;
    *count = Days();
    return S_OK;
}

HRESULT CMonthAccessible::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (!dispatch) return E_POINTER;
    *dispatch = nullptr;
    if (!panel_) return RPC_E_DISCONNECTED;
    return DayOf(child) > 0 ? S_FALSE : E_INVALIDARG;  // the days are simple elements
}

HRESULT CMonthAccessible::get_accName(VARIANT child, BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (!panel_) return RPC_E_DISCONNECTED;
    const int day = DayOf(child);
    if (day < 0) return E_INVALIDARG;
    const MonthViewState& s = panel_->State();
    if (day == 0) return GiveText(Wide(std::to_string(s.year()) + "年" + std::to_string(s.month()) + "月"), name);
    const bool today = s.ShowsTodaysMonth() && day == s.todayDay();
    return GiveText(Wide(DayAccessibleName(s.year(), s.month(), day, today)), name);
}

HRESULT CMonthAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    SetEmpty(role);
    if (!panel_) return RPC_E_DISCONNECTED;
    const int day = DayOf(child);
    if (day < 0) return E_INVALIDARG;
    SetLong(role, day == 0 ? ROLE_SYSTEM_TABLE : ROLE_SYSTEM_CELL);
    return S_OK;
}

HRESULT CMonthAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    SetEmpty(state);
    if (!panel_) return RPC_E_DISCONNECTED;
    const int day = DayOf(child);
    if (day < 0) return E_INVALIDARG;
    const bool focused = GetFocus() == panel_->Hwnd();
    long flags = STATE_SYSTEM_FOCUSABLE;
    if (!IsWindowVisible(panel_->Hwnd())) flags |= STATE_SYSTEM_INVISIBLE;
    if (day == 0) {
        if (focused) flags |= STATE_SYSTEM_FOCUSED;
    } else {
        flags |= STATE_SYSTEM_SELECTABLE;
        if (day == panel_->State().CurrentDay()) {
            flags |= STATE_SYSTEM_SELECTED;
            if (focused) flags |= STATE_SYSTEM_FOCUSED;
        }
    }
    SetLong(state, flags);
    return S_OK;
}

HRESULT CMonthAccessible::get_accFocus(VARIANT* child) {
    if (!child) return E_POINTER;
    SetEmpty(child);
    if (!panel_) return RPC_E_DISCONNECTED;
    if (GetFocus() != panel_->Hwnd()) return S_FALSE;
    SetLong(child, panel_->State().CurrentDay());
    return S_OK;
}

HRESULT CMonthAccessible::get_accSelection(VARIANT* children) {
    if (!children) return E_POINTER;
    SetEmpty(children);
    if (!panel_) return RPC_E_DISCONNECTED;
    SetLong(children, panel_->State().CurrentDay());
    return S_OK;
}

HRESULT CMonthAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    if (!panel_) return RPC_E_DISCONNECTED;
    const int day = DayOf(child);
    if (day < 0) return E_INVALIDARG;
    RECT r{};
    if (day == 0) {
        GetClientRect(panel_->Hwnd(), &r);
    } else {
        const MonthViewState& s = panel_->State();
        r = panel_->CellPixels(CellOfDay(s.year(), s.month(), day));
    }
    MapWindowPoints(panel_->Hwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

HRESULT CMonthAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    SetEmpty(end);
    if (!panel_) return RPC_E_DISCONNECTED;
    const int day = DayOf(start);
    if (day < 0) return E_INVALIDARG;
    const int days = Days();
    int to = 0;
    switch (direction) {
    case NAVDIR_FIRSTCHILD: to = day == 0 ? 1 : 0; break;
    case NAVDIR_LASTCHILD: to = day == 0 ? days : 0; break;
    case NAVDIR_NEXT: case NAVDIR_RIGHT: to = day > 0 && day < days ? day + 1 : 0; break;
    case NAVDIR_PREVIOUS: case NAVDIR_LEFT: to = day > 1 ? day - 1 : 0; break;
    case NAVDIR_DOWN: to = day > 0 && day + 7 <= days ? day + 7 : 0; break;
    case NAVDIR_UP: to = day > 7 ? day - 7 : 0; break;
    default: return E_INVALIDARG;
    }
    if (to == 0) return S_FALSE;
    SetLong(end, to);
    return S_OK;
}

HRESULT CMonthAccessible::accHitTest(long x, long y, VARIANT* child) {
    if (!child) return E_POINTER;
    SetEmpty(child);
    if (!panel_) return RPC_E_DISCONNECTED;
    POINT p{x, y};
    ScreenToClient(panel_->Hwnd(), &p);
    RECT client{};
    GetClientRect(panel_->Hwnd(), &client);
    if (!PtInRect(&client, p)) return S_FALSE;
    SetLong(child, panel_->DayAtPixel(p.x, p.y));  // 0: the grid itself
    return S_OK;
}

}  // namespace rilo
