#include "engine/webbrowser/ComObject.h"

namespace zr::engine::webbrowser {

::HRESULT NoTypeInfoCount(::UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

::HRESULT NoTypeInfo(ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return E_NOTIMPL;
}

}  // namespace zr::engine::webbrowser
