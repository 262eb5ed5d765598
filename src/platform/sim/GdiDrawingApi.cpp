// Drawing calls on the simulated desktop: bitmaps, text, edges and fills, recorded per window
// (see DrawingOperations), and text measurement.
#include <cstring>
#include <string_view>

#include "platform/Gdi.h"
#include "platform/sim/DeviceContexts.h"
#include "platform/sim/DrawingOperations.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/TextLayout.h"

namespace zr {

using sim::SeamCall;

namespace {

std::string_view TextOf(LPCSTR text, int length) {
    if (text == nullptr) {
        return {};
    }
    return length < 0 ? std::string_view(text)
                      : std::string_view(text, static_cast<std::size_t>(length));
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int x1, int y1, DWORD rop) {
    SeamCall call("BitBlt");
    const bool copied =
        sim::CopyBits(call.desktop(), dest, {x, y, x + cx, y + cy}, source, {x1, y1}, rop);
    return copied ? TRUE : call.Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
}

int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
    SeamCall call("DrawTextA");
    if (rect == nullptr || (text == nullptr && length != 0)) {
        return call.Fail<int>(ERROR_INVALID_PARAMETER, 0);
    }
    const int height = sim::DrawTextIn(call.desktop(), dc, TextOf(text, length), *rect, format);
    return height != 0 ? height : call.Fail<int>(ERROR_INVALID_HANDLE, 0);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
    SeamCall call("GetTextExtentPoint32A");
    const sim::DeviceContext* context = call.desktop().deviceContexts().Find(dc);
    if (context == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    *size = sim::TextExtent(TextOf(text, length), sim::MetricOfContext(call.desktop(), *context));
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    SeamCall call("FillRect");
    if (rect == nullptr) {
        return call.Fail<int>(ERROR_INVALID_PARAMETER, 0);
    }
    return sim::FillArea(call.desktop(), dc, *rect, brush)
               ? 1
               : call.Fail<int>(ERROR_INVALID_HANDLE, 0);
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    SeamCall call("DrawEdge");
    if (rect == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    return sim::DrawEdges(call.desktop(), dc, *rect, edge, flags)
               ? TRUE
               : call.Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
}

}  // namespace zr
