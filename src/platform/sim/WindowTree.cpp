#include "platform/sim/WindowTree.h"

#include <algorithm>
#include <cstdio>

#include "platform/sim/WindowClass.h"

namespace zr::sim {
namespace {

bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

}  // namespace

WindowTree::WindowTree() {
    auto desktop = std::make_unique<Window>();
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    m_desktop = Add(std::move(desktop)).handle;
}

Window* WindowTree::Find(HWND hwnd) const {
    return hwnd ? m_windows.Find(hwnd) : nullptr;
}

Window& WindowTree::Add(std::unique_ptr<Window> window) {
    Window* record = window.get();
    record->handle = m_windows.Add(std::move(window));
    return *record;
}

std::unique_ptr<Window> WindowTree::Remove(HWND hwnd) {
    if (Window* window = Find(hwnd)) {
        Unlink(*window);
    }
    return m_windows.Remove(hwnd);
}

void WindowTree::Unlink(Window& window) {
    if (Window* parent = Find(window.parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle),
                       siblings.end());
    }
}

void WindowTree::Link(Window& window, HWND insertAfter) {
    Window* parent = Find(window.parent);
    if (parent == nullptr) {
        return;
    }
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
    const bool banded = window.parent == m_desktop;
    auto firstNonTopmost = [&] {
        return std::find_if(siblings.begin(), siblings.end(),
                            [&](HWND sibling) { return !banded || !IsTopmost(sibling); });
    };
    auto position = siblings.end();
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        position = banded && IsTopmost(window.handle) ? siblings.begin() : firstNonTopmost();
        if (!banded) {
            position = siblings.begin();
        }
    } else if (insertAfter == HWND_BOTTOM) {
        position = siblings.end();
    } else {
        auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        position = after == siblings.end() ? siblings.begin() : after + 1;
        if (banded) {
            // Keep the band intact: a topmost window never goes below a non-topmost one.
            auto boundary = firstNonTopmost();
            if (IsTopmost(window.handle) && position > boundary) {
                position = boundary;
            } else if (!IsTopmost(window.handle) && position < boundary) {
                position = boundary;
            }
        }
    }
    siblings.insert(position, window.handle);
}

bool WindowTree::IsTopmost(HWND hwnd) const {
    const Window* window = Find(hwnd);
    return window && (window->exStyle & WS_EX_TOPMOST);
}

HWND WindowTree::Relative(HWND hwnd, UINT relation) const {
    const Window* window = Find(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    switch (relation) {
        case GW_OWNER:
            return window->owner;
        case GW_CHILD:
            return window->children.empty() ? nullptr : window->children.front();
        default:
            break;
    }
    const Window* parent = Find(window->parent);
    if (parent == nullptr) {
        return nullptr;
    }
    const auto& siblings = parent->children;
    auto self = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.empty() ? nullptr : siblings.front();
        case GW_HWNDLAST:
            return siblings.empty() ? nullptr : siblings.back();
        case GW_HWNDNEXT:
            return self == siblings.end() || self + 1 == siblings.end() ? nullptr : *(self + 1);
        case GW_HWNDPREV:
            return self == siblings.begin() || self == siblings.end() ? nullptr : *(self - 1);
        default:
            return nullptr;
    }
}

std::vector<HWND> WindowTree::Children(HWND parent) const {
    const Window* window = Find(parent);
    return window ? window->children : std::vector<HWND>{};
}

std::vector<HWND> WindowTree::Descendants(HWND parent) const {
    std::vector<HWND> result;
    for (HWND child : Children(parent)) {
        result.push_back(child);
        std::vector<HWND> below = Descendants(child);
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

std::vector<HWND> WindowTree::WindowsOfThread(DWORD threadId) const {
    std::vector<HWND> result;
    for (HWND hwnd : Descendants(m_desktop)) {
        if (Find(hwnd)->threadId == threadId) {
            result.push_back(hwnd);
        }
    }
    return result;
}

bool WindowTree::IsVisible(HWND hwnd) const {
    for (const Window* window = Find(hwnd); window != nullptr; window = Find(window->parent)) {
        if (!(window->style & WS_VISIBLE)) {
            return false;
        }
    }
    return Find(hwnd) != nullptr;
}

bool WindowTree::IsDescendant(HWND parent, HWND hwnd) const {
    const Window* window = Find(hwnd);
    while (window != nullptr && window->IsChildStyle()) {
        if (window->parent == parent) {
            return true;
        }
        window = Find(window->parent);
    }
    return false;
}

HWND WindowTree::Root(HWND hwnd) const {
    const Window* window = Find(hwnd);
    if (window == nullptr || hwnd == m_desktop) {
        return nullptr;
    }
    while (window->parent != m_desktop && Find(window->parent) != nullptr) {
        window = Find(window->parent);
    }
    return window->handle;
}

POINT WindowTree::ClientOrigin(HWND hwnd) const {
    POINT origin{0, 0};
    for (const Window* window = Find(hwnd); window != nullptr && window->handle != m_desktop;
         window = Find(window->parent)) {
        origin.x += window->client.left;
        origin.y += window->client.top;
    }
    return origin;
}

RECT WindowTree::ScreenWindowRect(HWND hwnd) const {
    const Window* window = Find(hwnd);
    if (window == nullptr) {
        return {};
    }
    if (hwnd == m_desktop) {
        return window->window;
    }
    const POINT origin = ClientOrigin(window->parent);
    return {window->window.left + origin.x, window->window.top + origin.y,
            window->window.right + origin.x, window->window.bottom + origin.y};
}

RECT WindowTree::ScreenClientRect(HWND hwnd) const {
    const Window* window = Find(hwnd);
    if (window == nullptr) {
        return {};
    }
    if (hwnd == m_desktop) {
        return window->client;
    }
    const POINT origin = ClientOrigin(window->parent);
    return {window->client.left + origin.x, window->client.top + origin.y,
            window->client.right + origin.x, window->client.bottom + origin.y};
}

HWND WindowTree::ChildAt(const Window& parent, POINT point) const {
    for (HWND child : parent.children) {
        const Window* window = Find(child);
        if (!(window->style & WS_VISIBLE) || !Contains(ScreenWindowRect(child), point)) {
            continue;
        }
        if (window->IsChildStyle() || parent.handle == m_desktop) {
            if (HWND deeper = ChildAt(*window, point)) {
                return deeper;
            }
            return child;
        }
    }
    return nullptr;
}

HWND WindowTree::WindowFromPoint(POINT screen) const {
    return ChildAt(*Find(m_desktop), screen);
}

std::string WindowTree::Describe(HWND hwnd) const {
    char handle[32];
    std::snprintf(handle, sizeof handle, "(0x%llx)",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hwnd)));
    const Window* window = Find(hwnd);
    if (window == nullptr) {
        return std::string("(no window) ") + handle;
    }
    const std::string className = window->windowClass ? window->windowClass->name : "#32769";
    return className + " \"" + window->text + "\" " + handle;
}

}  // namespace zr::sim
