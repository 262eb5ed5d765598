// A push button ("BUTTON"). An owner-drawn one (BS_OWNERDRAW) is drawn by DrawItem: its parent's
// WM_DRAWITEM is reflected to it.
#pragma once

#include "framework/CWnd.h"

namespace zr {

class CButton : public CWnd {
public:
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;

    int GetCheck() const;
    void SetCheck(int check);

    // Draws an owner-drawn button; the base draws nothing.
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    inline static const CRuntimeClass runtimeClass{"CButton", &CWnd::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

}  // namespace zr
