// Device contexts: what a window or a memory bitmap is drawn through, with the objects selected
// into it and its modes, colours and world transform.
#pragma once

#include "platform/Gdi.h"
#include "platform/sim/HandleTable.h"

namespace zr::sim {

class GdiObjects;

enum class ContextKind {
    Paint,   // BeginPaint's, for one WM_PAINT
    Window,  // GetDC's
    Memory,  // CreateCompatibleDC's: draws on its selected bitmap
};

struct DeviceContext {
    ContextKind kind = ContextKind::Memory;
    HWND window = nullptr;  // the window drawn on (Paint, Window)
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ brush = nullptr;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backgroundColour = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    UINT textAlign = 0;
    int graphicsMode = GM_COMPATIBLE;
    XFORM transform{1, 0, 0, 1, 0, 0};
};

class DeviceContexts {
public:
    explicit DeviceContexts(GdiObjects& objects) : m_objects(objects) {}

    // A context with the default objects selected (the system font, the white brush and, for
    // a memory context, the 1 x 1 monochrome bitmap).
    HDC Create(ContextKind kind, HWND window);
    DeviceContext* Find(HDC dc) const { return m_contexts.Find(dc); }
    // Deselects its objects and forgets it (DeleteDC, ReleaseDC, EndPaint).
    bool Release(HDC dc);
    // SelectObject: the object of the same kind selected before. Null when the context or the
    // object is unknown, or for a bitmap that is not for this context: only memory contexts
    // take bitmaps, and a bitmap is selected into one context at a time.
    HGDIOBJ Select(HDC dc, HGDIOBJ object);
    // A window's contexts die with it.
    void ForgetWindow(HWND hwnd);

private:
    GdiObjects& m_objects;
    HandleTable<DeviceContext, HDC> m_contexts{0xD000};
};

}  // namespace zr::sim
