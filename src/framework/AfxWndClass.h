// The library's window classes. Their procedure is AfxWndProc, which attaches a window to its
// object at the window's first message. Classes are registered on the installed desktop when
// first needed (never remembered across desktops).
#pragma once

#include <string>

#include "platform/User.h"

namespace zr {

inline constexpr char kAfxWndClass[] = "AfxWnd";
inline constexpr char kAfxFrameOrViewClass[] = "AfxFrameOrView";

// The program's module, in which the library registers its classes and finds its resources.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Registers one of the library's named classes (kAfxWndClass, kAfxFrameOrViewClass) unless it
// is registered already; false when it cannot be registered.
BOOL AfxRegisterLibraryClass(LPCSTR className);
// Gives creation parameters without a class the library's class `className`; false when it
// cannot be registered.
BOOL AfxUseLibraryClass(CREATESTRUCTA& cs, LPCSTR className);
// Registers (once per desktop) a class with the library's procedure and these attributes, and
// returns its name.
std::string AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                HBRUSH background = nullptr, HICON icon = nullptr);
// True when the class's procedure is the library's own.
bool AfxIsLibraryWndClass(HINSTANCE instance, LPCSTR className);

}  // namespace zr
