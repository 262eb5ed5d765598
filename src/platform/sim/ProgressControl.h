// The progress bar control, class "msctls_progress32": a range and a position within it, kept in
// the window's extra bytes.
#pragma once

#include "platform/Gdi.h"
#include "platform/User.h"

namespace zr::sim {

// The window extra bytes the control keeps its state in.
inline constexpr int kProgressExtra = 12;

LRESULT ProgressProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zr::sim
