// The window procedures of the system's built-in classes: "BUTTON" and "STATIC" (the dialog
// class "#32770" lives with the dialogs, the toolbar "ToolbarWindow32" in ToolbarControl).
#pragma once

#include "platform/User.h"

namespace zr::sim {

class ClassRegistry;

LRESULT ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DesktopProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the desktop's, the dialogs' and the controls' classes.
void RegisterBuiltinClasses(ClassRegistry& classes);

}  // namespace zr::sim
