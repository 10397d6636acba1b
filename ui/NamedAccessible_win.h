// A window's client area for screen readers as the system describes it, but named by the
// window: for windows that paint their text (the desktop calendar), whose title is not what
// they show. Every other question goes to the system's own object; the accessibility library is
// loaded when a reader first asks.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>

namespace rilo {

// The counted reference, the interfaces and an answer to every question for the accessible
// objects of ours; readers use the IAccessible methods directly, never IDispatch's. A question a
// subclass leaves goes to the `inner` object (the system's own for the window) when there is
// one, and is otherwise answered "nothing there", or "disconnected" once the subclass is Gone().
class CAccessibleObject : public IAccessible {
public:
    CAccessibleObject(const CAccessibleObject&) = delete;
    CAccessibleObject& operator=(const CAccessibleObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argument) override;

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    // Takes the reference to `inner`.
    explicit CAccessibleObject(IAccessible* inner = nullptr) : inner_(inner) {}
    virtual ~CAccessibleObject();
    // True once what the object describes has gone.
    virtual bool Gone() const { return false; }
    // `answer`, or "disconnected" once gone.
    HRESULT Unless(HRESULT answer) const { return Gone() ? RPC_E_DISCONNECTED : answer; }

private:
    LONG references_ = 1;
    IAccessible* inner_;
};

// Named by the window; every other question is the system's answer.
class CNamedAccessible : public CAccessibleObject {
public:
    // The answer to WM_GETOBJECT for `window`: for its client area an object named by `name`,
    // 0 for anything else (the system answers then) or where the library is missing.
    static LRESULT Answer(HWND window, WPARAM wParam, LPARAM lParam, std::function<std::wstring()> name);

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;

private:
    CNamedAccessible(IAccessible* system, std::function<std::wstring()> name)
        : CAccessibleObject(system), name_(std::move(name)) {}

    std::function<std::wstring()> name_;
};

// The text a reader is given, allocated as readers free it; null where the library is missing.
BSTR AccessibleText(const std::wstring& text);
// COM on this thread, once: a reader in another process gets objects marshalled through it.
void JoinApartmentForReaders();

}  // namespace rilo
