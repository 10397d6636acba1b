// What a screen reader asking a window finds as the name of its client area.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

#include "ui/WideText_win.h"

namespace rilo {
namespace test {

// The name (GBK) of `window`'s client object; "(no object)" or "(no name)" where there is none.
inline std::string AccessibleNameOf(HWND window) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string text = "(no object)";
    IAccessible* object = nullptr;
    if (AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)) == S_OK &&
        object) {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        text = object->get_accName(self, &name) == S_OK && name ? Gbk(std::wstring(name, SysStringLen(name)))
                                                                 : "(no name)";
        SysFreeString(name);
        object->Release();
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return text;
}

}  // namespace test
}  // namespace rilo
