// DefWindowProcA: what Windows does with a message the window procedure leaves alone.
#pragma once

#include <string>

#include "platform/User.h"

namespace zr::sim {

class Desktop;

LRESULT DefaultWindowProc(Desktop& desktop, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Copies `text` into a caller's buffer of `size` characters, truncated and terminated as
// WM_GETTEXT does; returns the characters copied.
int CopyText(const std::string& text, LPSTR buffer, int size);

}  // namespace zr::sim
