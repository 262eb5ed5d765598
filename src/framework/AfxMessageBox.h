// The application's message box (CWinApp::DoMessageBox): owned by the main window, or the
// active window when there is none; captioned with the application's name.
#pragma once

#include "platform/Types.h"

namespace zr {

int AfxMessageBox(LPCSTR text, UINT type = 0, UINT helpId = 0);
// The text is the string-table entry `promptId`.
int AfxMessageBox(UINT promptId, UINT type = 0, UINT helpId = static_cast<UINT>(-1));

}  // namespace zr
