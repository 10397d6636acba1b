// What a screen reader finds in the month grid: an IAccessible for the panel's client area,
// whose simple children (ids 1 ... 31) are the days of the viewed month, named as a day is read
// aloud. The accessibility library is loaded when a reader first asks.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include "ui/NamedAccessible_win.h"

namespace rilo {

class CMonthPanel;

class CMonthAccessible : public CAccessibleObject {
public:
    explicit CMonthAccessible(CMonthPanel* panel) : panel_(panel) {}

    // The panel is going: a reader holding the object gets "disconnected" from then on.
    void Disconnect() { panel_ = nullptr; }
    // The answer to WM_GETOBJECT for the client area, 0 where the library is missing.
    LRESULT Answer(WPARAM wParam);

    // IAccessible: the grid and its days; the rest is "nothing there".
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;

private:
    bool Gone() const override { return panel_ == nullptr; }
    // The day a child id names (0 for the grid itself), or -1 when it names nothing.
    int DayOf(const VARIANT& child) const;
    int Days() const;

    CMonthPanel* panel_;
};

}  // namespace rilo
