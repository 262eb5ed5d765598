// SetWindowPos: size, position, z-order (keeping the topmost band intact and owned windows
// above their owner), visibility, and the messages that ask, change and notify.
#pragma once

#include <string>

#include "platform/User.h"

namespace zr::sim {

class Desktop;
struct Window;

// Flags Windows adds to WINDOWPOS on its own (undocumented, but visible to window procedures).
inline constexpr UINT kSwpNoClientSize = 0x0800;
inline constexpr UINT kSwpNoClientMove = 0x1000;
inline constexpr UINT kSwpStateChanged = 0x8000;

class WindowPositions {
public:
    explicit WindowPositions(Desktop& desktop);

    // Carries out SetWindowPos on the calling thread (the window's own, or inline for a window
    // of another process).
    bool SetPosition(WINDOWPOS pos);

    // WM_GETMINMAXINFO, with the defaults Windows offers and adapted to the window's monitor.
    MINMAXINFO MinMaxInfo(HWND hwnd);
    // What a maximised window covers: its monitor's work area for a captioned window with a
    // maximise box, the whole monitor otherwise.
    RECT MaximizedArea(HWND hwnd);

    // Moves a window into or out of the topmost band; its owned windows follow.
    void SetTopmost(Window& window, bool topmost);

private:
    void FixupFlags(Window& window, WINDOWPOS& pos, const RECT& oldWindow);
    void ApplyZOrder(Window& window, HWND insertAfter);
    void KeepOwnedAbove(Window& window);

    Desktop& m_desktop;
};

// "(left,top)-(right,bottom)", for the journal.
std::string DescribeRect(const RECT& rect);

}  // namespace zr::sim
