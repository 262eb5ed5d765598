// The windows of the desktop as a tree: the records behind the handles, parents with their
// children in z-order (a topmost band at the top of the desktop's children), owners, and the
// geometry that follows from the tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/HandleTable.h"
#include "platform/sim/Window.h"

namespace zr::sim {

class WindowTree {
public:
    WindowTree();

    HWND DesktopWindow() const { return m_desktop; }
    Window* Find(HWND hwnd) const;
    bool IsDesktop(HWND hwnd) const { return hwnd != nullptr && hwnd == m_desktop; }

    // A new record under `parent` (the desktop for top-level windows), not yet linked.
    Window& Add(std::unique_ptr<Window> window);
    // Unlinks and forgets the record; its handle is stale from now on.
    std::unique_ptr<Window> Remove(HWND hwnd);

    // Places `window` among its parent's children. `insertAfter` is HWND_TOP, HWND_BOTTOM or a
    // sibling; a top-level window stays within its band (topmost or not) as its style says.
    void Link(Window& window, HWND insertAfter);
    void Unlink(Window& window);

    // GetWindow's relations.
    HWND Relative(HWND hwnd, UINT relation) const;
    std::vector<HWND> Children(HWND parent) const;
    std::vector<HWND> TopLevelWindows() const { return Children(m_desktop); }
    // Depth-first, parents before their children, in z-order.
    std::vector<HWND> Descendants(HWND parent) const;
    std::vector<HWND> WindowsOfThread(DWORD threadId) const;

    bool IsVisible(HWND hwnd) const;  // it and all its ancestors have WS_VISIBLE
    bool IsEnabled(HWND hwnd) const { return Find(hwnd) && !(Find(hwnd)->style & WS_DISABLED); }
    // Whether `hwnd` is a child (or grandchild...) of `parent` through WS_CHILD links.
    bool IsDescendant(HWND parent, HWND hwnd) const;
    // The top-level ancestor (GA_ROOT).
    HWND Root(HWND hwnd) const;
    bool IsTopmost(HWND hwnd) const;

    // Screen position of the client area's origin.
    POINT ClientOrigin(HWND hwnd) const;
    RECT ScreenWindowRect(HWND hwnd) const;
    RECT ScreenClientRect(HWND hwnd) const;
    // The deepest visible, enabled-or-not window under a screen point, top first.
    HWND WindowFromPoint(POINT screen) const;

    // "Class \"Title\" (0x10020)", for the journal and failure texts.
    std::string Describe(HWND hwnd) const;

    // Every handle in slot order (the desktop's teardown walks it).
    std::vector<HWND> AllHandles() const { return m_windows.Handles(); }

private:
    HWND ChildAt(const Window& parent, POINT point) const;

    HandleTable<Window, HWND> m_windows{0x20};
    HWND m_desktop = nullptr;
};

}  // namespace zr::sim
