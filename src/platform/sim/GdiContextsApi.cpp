// Device contexts on the simulated desktop: painting, window and memory contexts, their
// modes, colours and world transform.
#include <utility>

#include "platform/Gdi.h"
#include "platform/sim/DeviceContexts.h"
#include "platform/sim/PaintSession.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/WindowTree.h"
#include "platform/sim/WorldTransform.h"

namespace zr {

using sim::ContextKind;
using sim::DeviceContext;
using sim::SeamCall;

namespace {

constexpr COLORREF kInvalidColour = 0xFFFFFFFF;  // CLR_INVALID
constexpr UINT kGdiError = 0xFFFFFFFF;           // GDI_ERROR

DeviceContext* ContextOf(SeamCall& call, HDC dc) {
    DeviceContext* context = call.desktop().deviceContexts().Find(dc);
    if (context == nullptr) {
        call.desktop().SetLastError(ERROR_INVALID_HANDLE);
    }
    return context;
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    SeamCall call("BeginPaint");
    if (paint == nullptr) {
        return call.Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);
    }
    const HDC dc = sim::BeginPainting(call.desktop(), hwnd, *paint);
    return dc != nullptr ? dc : call.Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    SeamCall call("EndPaint");
    if (paint == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    return sim::EndPainting(call.desktop(), hwnd, paint->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
    SeamCall call("GetDC");
    sim::Desktop& desktop = call.desktop();
    // No window means the screen, drawn through the desktop window.
    const HWND target = hwnd != nullptr ? hwnd : desktop.tree().DesktopWindow();
    if (desktop.tree().Find(target) == nullptr) {
        return call.Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    return desktop.deviceContexts().Create(ContextKind::Window, target);
}

int ReleaseDC(HWND hwnd, HDC dc) {
    SeamCall call("ReleaseDC");
    sim::Desktop& desktop = call.desktop();
    const DeviceContext* context = desktop.deviceContexts().Find(dc);
    const HWND target = hwnd != nullptr ? hwnd : desktop.tree().DesktopWindow();
    if (context == nullptr || context->kind != ContextKind::Window || context->window != target) {
        return 0;
    }
    return desktop.deviceContexts().Release(dc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC dc) {
    SeamCall call("CreateCompatibleDC");
    if (dc != nullptr && ContextOf(call, dc) == nullptr) {
        return nullptr;
    }
    return call.desktop().deviceContexts().Create(ContextKind::Memory, nullptr);
}

BOOL DeleteDC(HDC dc) {
    SeamCall call("DeleteDC");
    const DeviceContext* context = ContextOf(call, dc);
    // Window and paint contexts go back with ReleaseDC and EndPaint.
    if (context == nullptr || context->kind != ContextKind::Memory) {
        return FALSE;
    }
    return call.desktop().deviceContexts().Release(dc) ? TRUE : FALSE;
}

int SetBkMode(HDC dc, int mode) {
    SeamCall call("SetBkMode");
    DeviceContext* context = ContextOf(call, dc);
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return call.Fail<int>(ERROR_INVALID_PARAMETER, 0);
    }
    return std::exchange(context->backgroundMode, mode);
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    SeamCall call("SetTextColor");
    DeviceContext* context = ContextOf(call, dc);
    return context != nullptr ? std::exchange(context->textColour, color) : kInvalidColour;
}

UINT SetTextAlign(HDC dc, UINT align) {
    SeamCall call("SetTextAlign");
    DeviceContext* context = ContextOf(call, dc);
    return context != nullptr ? std::exchange(context->textAlign, align) : kGdiError;
}

int SetGraphicsMode(HDC dc, int mode) {
    SeamCall call("SetGraphicsMode");
    DeviceContext* context = ContextOf(call, dc);
    if (context == nullptr || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) {
        return call.Fail<int>(ERROR_INVALID_PARAMETER, 0);
    }
    // Back to the compatible mode only once the world transform is the identity again.
    if (mode == GM_COMPATIBLE && !sim::IsIdentity(context->transform)) {
        return 0;
    }
    return std::exchange(context->graphicsMode, mode);
}

BOOL SetWorldTransform(HDC dc, const XFORM* transform) {
    SeamCall call("SetWorldTransform");
    DeviceContext* context = ContextOf(call, dc);
    XFORM inverse{};
    if (context == nullptr || transform == nullptr || context->graphicsMode != GM_ADVANCED ||
        !sim::Invert(*transform, inverse)) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    context->transform = *transform;
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
    SeamCall call("DPtoLP");
    const DeviceContext* context = ContextOf(call, dc);
    XFORM inverse{};
    if (context == nullptr || (points == nullptr && count > 0) || count < 0 ||
        !sim::Invert(context->transform, inverse)) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    for (int i = 0; i < count; ++i) {
        points[i] = sim::ToDevice(inverse, points[i].x, points[i].y);
    }
    return TRUE;
}

}  // namespace zr
