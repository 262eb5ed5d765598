// DefWindowProcA: what Windows does with a message the window procedure leaves alone.
#pragma once

#include <string>

#include "platform/User.h"

namespace zr::sim {

class Desktop;
struct Window;

LRESULT DefaultWindowProc(Desktop& desktop, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// WM_NCHITTEST as DefWindowProc answers it: client, caption, the caption's close button, border,
// or nowhere for a point outside the window.
LRESULT DefaultHitTest(Desktop& desktop, const Window& window, POINT screen);

// Copies `text` into a caller's buffer of `size` characters, truncated and terminated as
// WM_GETTEXT does; returns the characters copied.
int CopyText(const std::string& text, LPSTR buffer, int size);

}  // namespace zr::sim
