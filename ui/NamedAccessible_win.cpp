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

CAccessibleObject::~CAccessibleObject() {
    if (inner_) inner_->Release();
}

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
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CAccessibleObject::get_accName(child, name);
    if (!name) return E_POINTER;
    *name = AccessibleText(name_());
    return *name ? S_OK : E_OUTOFMEMORY;
}

// Without an inner object: nothing there, outputs cleared.
namespace {

template <typename T>
void Clear(T* out) {
    if (out) *out = T{};
}
void Clear(VARIANT* out) {
    if (out) out->vt = VT_EMPTY;
}

}  // namespace

HRESULT CAccessibleObject::get_accParent(IDispatch** parent) {
    if (inner_) return inner_->get_accParent(parent);
    Clear(parent);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::get_accChildCount(long* count) {
    if (inner_) return inner_->get_accChildCount(count);
    Clear(count);
    return Unless(S_OK);
}
HRESULT CAccessibleObject::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (inner_) return inner_->get_accChild(child, dispatch);
    Clear(dispatch);
    return Unless(E_INVALIDARG);
}
HRESULT CAccessibleObject::get_accName(VARIANT child, BSTR* name) {
    if (inner_) return inner_->get_accName(child, name);
    Clear(name);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::get_accValue(VARIANT child, BSTR* value) {
    if (inner_) return inner_->get_accValue(child, value);
    Clear(value);
    return Unless(DISP_E_MEMBERNOTFOUND);
}
HRESULT CAccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
    if (inner_) return inner_->get_accDescription(child, description);
    Clear(description);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    if (inner_) return inner_->get_accRole(child, role);
    Clear(role);
    return Unless(DISP_E_MEMBERNOTFOUND);
}
HRESULT CAccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    if (inner_) return inner_->get_accState(child, state);
    Clear(state);
    return Unless(DISP_E_MEMBERNOTFOUND);
}
HRESULT CAccessibleObject::get_accHelp(VARIANT child, BSTR* help) {
    if (inner_) return inner_->get_accHelp(child, help);
    Clear(help);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (inner_) return inner_->get_accHelpTopic(file, child, topic);
    Clear(file);
    Clear(topic);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    if (inner_) return inner_->get_accKeyboardShortcut(child, shortcut);
    Clear(shortcut);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::get_accFocus(VARIANT* child) {
    if (inner_) return inner_->get_accFocus(child);
    Clear(child);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::get_accSelection(VARIANT* children) {
    if (inner_) return inner_->get_accSelection(children);
    Clear(children);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (inner_) return inner_->get_accDefaultAction(child, action);
    Clear(action);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::accSelect(long flags, VARIANT child) {
    return inner_ ? inner_->accSelect(flags, child) : Unless(DISP_E_MEMBERNOTFOUND);
}
HRESULT CAccessibleObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (inner_) return inner_->accLocation(left, top, width, height, child);
    return Unless(DISP_E_MEMBERNOTFOUND);
}
HRESULT CAccessibleObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (inner_) return inner_->accNavigate(direction, start, end);
    Clear(end);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::accHitTest(long x, long y, VARIANT* child) {
    if (inner_) return inner_->accHitTest(x, y, child);
    Clear(child);
    return Unless(S_FALSE);
}
HRESULT CAccessibleObject::accDoDefaultAction(VARIANT child) {
    return inner_ ? inner_->accDoDefaultAction(child) : Unless(DISP_E_MEMBERNOTFOUND);
}
HRESULT CAccessibleObject::put_accName(VARIANT child, BSTR name) {
    return inner_ ? inner_->put_accName(child, name) : E_NOTIMPL;
}
HRESULT CAccessibleObject::put_accValue(VARIANT child, BSTR value) {
    return inner_ ? inner_->put_accValue(child, value) : E_NOTIMPL;
}

}  // namespace rilo
