// One window of the simulated desktop: the record Windows keeps for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/User.h"

namespace zr::sim {

struct WindowClass;

// The behaviour of a window of another process: run inline on the caller's thread, since that
// process has no real thread here. The default behaves as DefWindowProc.
using ForeignProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    ForeignProcedure foreignProcedure;  // set for windows of other processes
    bool foreign = false;
    bool hung = false;  // a window whose (foreign) thread no longer answers
    // Asynchronous changes (WPF_ASYNCWINDOWPLACEMENT, SWP_ASYNCWINDOWPOS) waiting for a hung
    // window to answer again.
    std::vector<std::function<void()>> deferredChanges;

    DWORD style = 0;
    DWORD exStyle = 0;
    RECT window{};  // relative to the parent's client area (the screen for top-level windows)
    RECT client{};  // likewise
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children;  // in z-order, the top first

    std::string text;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;
    std::vector<unsigned char> extra;  // cbWndExtra bytes (DWLP_* for dialogs)
    DWORD threadId = 0;
    DWORD processId = 0;

    // Placement remembered across minimise and maximise.
    RECT normalRect{};
    POINT minPosition{-1, -1};
    POINT maxPosition{-1, -1};
    bool restoreToMaximized = false;
    bool needSize = false;  // an overlapped window gets WM_SIZE/WM_MOVE at its first show

    // Painting.
    bool updatePending = false;
    bool eraseNeeded = false;
    bool internalPaint = false;
    RECT updateRect{};
    int paintCount = 0;

    bool destroying = false;
    bool createdOk = false;  // creation messages all accepted

    bool IsChildStyle() const { return (style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }
};

}  // namespace zr::sim
