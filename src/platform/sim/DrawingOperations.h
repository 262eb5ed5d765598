// The drawing calls as the desktop carries them out, for the seam functions and for the
// desktop's own controls. Drawn on a window, each is recorded with the context's state; drawn
// on a memory context, fills and copies change the selected bitmap's pixels, and the rest is
// recorded beside the bitmap.
#pragma once

#include <string_view>

#include "platform/Gdi.h"
#include "platform/sim/TextLayout.h"

namespace zr::sim {

class Desktop;
struct DeviceContext;

// FillRect: `brush` is a brush or a system colour index plus one, as on Windows.
bool FillArea(Desktop& desktop, HDC dc, const RECT& rect, HBRUSH brush);
// WM_ERASEBKGND's work: the window's whole client area in `brush`.
bool EraseBackground(Desktop& desktop, HWND hwnd, HDC dc, HBRUSH brush);
// The brush of the face colour, which dialogs and toolbars erase with.
HBRUSH FaceBrush();
// BitBlt of `area` (x, y, x + cx, y + cy) from `source` at `sourceOrigin`.
bool CopyBits(Desktop& desktop, HDC destination, const RECT& area, HDC source, POINT sourceOrigin,
              DWORD rop);
bool DrawEdges(Desktop& desktop, HDC dc, const RECT& rect, UINT edge, UINT sides);
// One image of an image list with its mask, its top-left corner at `at`.
bool DrawListImage(Desktop& desktop, HDC dc, HIMAGELIST list, int index, POINT at);
// DrawTextA: the height of the text (with DT_VCENTER or DT_BOTTOM, from the rectangle's top
// to the text's bottom); 0 when the context is unknown. DT_CALCRECT measures into `rect`.
int DrawTextIn(Desktop& desktop, HDC dc, std::string_view text, RECT& rect, UINT format);

// The metric of the font selected into a context.
TextMetric MetricOfContext(Desktop& desktop, const DeviceContext& context);

}  // namespace zr::sim
