// Update regions: invalidation marks a window for WM_PAINT (synthesised at retrieval);
// validation clears it; painting now sends WM_PAINT at once.
#pragma once

#include "platform/User.h"

namespace zr::sim {

class Desktop;

// Adds `rect` (client coordinates; null for the whole client area) to the update region of a
// visible window, and of its children when asked.
void InvalidateWindow(Desktop& desktop, HWND hwnd, const RECT* rect, bool erase, bool children);
void ValidateWindow(Desktop& desktop, HWND hwnd);
// Sends WM_PAINT to the window (and its children when asked) if it needs painting.
void PaintNow(Desktop& desktop, HWND hwnd, bool children);
// RedrawWindow.
bool RedrawWindow(Desktop& desktop, HWND hwnd, const RECT* rect, UINT flags);

}  // namespace zr::sim
