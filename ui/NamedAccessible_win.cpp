#include "ui/NamedAccessible_win.h"

#include "ui/LateLibrary_win.h"

namespace rilo {

BSTR AccessibleText(const std::wstring& text) {
    static const auto alloc = LateFunction<decltype(&::SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
    return alloc ? alloc(text.c_str(), static_cast<UINT>(text.size())) : nullptr;
}

void JoinApartmentForReaders() {
    // The user-interface thread is single-threaded; a second call only counts up.
    static const auto initialise = LateFunction<decltype(&::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    static const bool joined = initialise && SUCCEEDED(initialise(nullptr, COINIT_APARTMENTTHREADED));
    (void)joined;
}

LRESULT CNamedAccessible::Answer(HWND window, WPARAM wParam, LPARAM lParam, std::function<std::wstring()> name) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
    static const auto standard =
        LateFunction<decltype(&::CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
    static const auto answer = LateFunction<decltype(&::LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
    if (!standard || !answer) return 0;
    JoinApartmentForReaders();
    IAccessible* system = nullptr;
    if (FAILED(standard(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&system))) || !system) {
        return 0;
    }
    auto* named = new CNamedAccessible(system, std::move(name));
    const LRESULT result = answer(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(named));
    named->Release();  // the answer holds its own reference
    return result < 0 ? 0 : result;
}

CNamedAccessible::CNamedAccessible(IAccessible* system, std::function<std::wstring()> name)
    : system_(system), name_(std::move(name)) {}

CNamedAccessible::~CNamedAccessible() { system_->Release(); }

HRESULT CAccessibleObject::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CAccessibleObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG CAccessibleObject::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CAccessibleObject::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}
HRESULT CAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT CAccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT CAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

HRESULT CNamedAccessible::get_accName(VARIANT child, BSTR* name) {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return system_->get_accName(child, name);
    if (!name) return E_POINTER;
    *name = AccessibleText(name_());
    return *name ? S_OK : E_OUTOFMEMORY;
}

// Everything else is the system's answer.
HRESULT CNamedAccessible::get_accParent(IDispatch** parent) { return system_->get_accParent(parent); }
HRESULT CNamedAccessible::get_accChildCount(long* count) { return system_->get_accChildCount(count); }
HRESULT CNamedAccessible::get_accChild(VARIANT child, IDispatch** dispatch) { return system_->get_accChild(child, dispatch); }
HRESULT CNamedAccessible::get_accValue(VARIANT child, BSTR* value) { return system_->get_accValue(child, value); }
HRESULT CNamedAccessible::get_accDescription(VARIANT child, BSTR* description) {
    return system_->get_accDescription(child, description);
}
HRESULT CNamedAccessible::get_accRole(VARIANT child, VARIANT* role) { return system_->get_accRole(child, role); }
HRESULT CNamedAccessible::get_accState(VARIANT child, VARIANT* state) { return system_->get_accState(child, state); }
HRESULT CNamedAccessible::get_accHelp(VARIANT child, BSTR* help) { return system_->get_accHelp(child, help); }
HRESULT CNamedAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    return system_->get_accHelpTopic(file, child, topic);
}
HRESULT CNamedAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return system_->get_accKeyboardShortcut(child, shortcut);
}
HRESULT CNamedAccessible::get_accFocus(VARIANT* child) { return system_->get_accFocus(child); }
HRESULT CNamedAccessible::get_accSelection(VARIANT* children) { return system_->get_accSelection(children); }
HRESULT CNamedAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return system_->get_accDefaultAction(child, action);
}
HRESULT CNamedAccessible::accSelect(long flags, VARIANT child) { return system_->accSelect(flags, child); }
HRESULT CNamedAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    return system_->accLocation(left, top, width, height, child);
}
HRESULT CNamedAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    return system_->accNavigate(direction, start, end);
}
HRESULT CNamedAccessible::accHitTest(long x, long y, VARIANT* child) { return system_->accHitTest(x, y, child); }
HRESULT CNamedAccessible::accDoDefaultAction(VARIANT child) { return system_->accDoDefaultAction(child); }
HRESULT CNamedAccessible::put_accName(VARIANT child, BSTR name) { return system_->put_accName(child, name); }
HRESULT CNamedAccessible::put_accValue(VARIANT child, BSTR value) { return system_->put_accValue(child, value); }

}  // namespace rilo
