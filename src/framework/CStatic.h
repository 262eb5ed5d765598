// A static text control ("STATIC").
#pragma once

#include "framework/CWnd.h"

namespace zr {

class CStatic : public CWnd {
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    using CWnd::Create;

    inline static const CRuntimeClass runtimeClass{"CStatic", &CWnd::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

}  // namespace zr
