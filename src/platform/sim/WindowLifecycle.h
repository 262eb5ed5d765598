// Creating and destroying windows, with the messages Windows sends on the way in and out.
#pragma once

#include <memory>
#include <string>

#include "platform/User.h"
#include "platform/sim/Window.h"

namespace zr::sim {

class Desktop;
struct WindowClass;

class WindowLifecycle {
public:
    explicit WindowLifecycle(Desktop& desktop);

    // CreateWindowExA on the calling thread; null with the last error set on failure.
    HWND Create(const CREATESTRUCTA& request);
    // DestroyWindow: hide, deactivate, destroy the owned windows, WM_DESTROY parent before
    // children, WM_NCDESTROY children before parent.
    bool Destroy(HWND hwnd);
    // Removes a window and its children with no message (the desktop's teardown, a process that
    // ended).
    void Discard(HWND hwnd);
    // A window of another process (the machine's), shown as given, without creation messages.
    HWND CreateForeign(std::unique_ptr<Window> window, HWND insertAfter);

private:
    void SendDestroyMessages(HWND hwnd);
    void Release(HWND hwnd);  // WM_NCDESTROY, children first, then the record goes
    void Forget(HWND hwnd);   // every reference the desktop keeps to a window

    Desktop& m_desktop;
};

}  // namespace zr::sim
