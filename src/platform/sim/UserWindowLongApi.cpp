// GetWindowLongA / SetWindowLongA and their pointer-sized forms on the simulated desktop:
// styles (with WM_STYLECHANGING/CHANGED), subclassing, user data, ids, extra bytes.
#include <cstdio>
#include <cstring>

#include "platform/User.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/WindowLifecycle.h"
#include "platform/sim/WindowTree.h"

namespace zr {

using sim::SeamCall;

namespace {

std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(value));
    return text;
}

bool ExtraInRange(const sim::Window& window, int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) + size <= window.extra.size();
}

LONG_PTR ReadExtra(const sim::Window& window, int index, std::size_t size) {
    LONG_PTR value = 0;
    if (size == sizeof(LONG)) {
        LONG small = 0;
        std::memcpy(&small, window.extra.data() + index, sizeof small);
        value = small;
    } else {
        std::memcpy(&value, window.extra.data() + index, sizeof value);
    }
    return value;
}

void WriteExtra(sim::Window& window, int index, std::size_t size, LONG_PTR value) {
    if (size == sizeof(LONG)) {
        const auto small = static_cast<LONG>(value);
        std::memcpy(window.extra.data() + index, &small, sizeof small);
    } else {
        std::memcpy(window.extra.data() + index, &value, sizeof value);
    }
}

LONG_PTR GetLong(SeamCall& call, HWND hwnd, int index, std::size_t size) {
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    const bool pointerSized = size == sizeof(LONG_PTR);
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG>(window->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(window->exStyle);
        case GWLP_USERDATA:
            return pointerSized ? window->userData : static_cast<LONG>(window->userData);
        case GWLP_ID:
            return pointerSized ? window->id : static_cast<LONG>(window->id);
        case GWLP_WNDPROC:
            if (!pointerSized) {
                break;  // the 32-bit form cannot hold a procedure on 64-bit Windows
            }
            return reinterpret_cast<LONG_PTR>(window->procedure);
        case GWLP_HINSTANCE:
            if (!pointerSized) {
                break;
            }
            return reinterpret_cast<LONG_PTR>(window->instance);
        case GWLP_HWNDPARENT:
            if (!pointerSized) {
                break;
            }
            return reinterpret_cast<LONG_PTR>(window->IsChildStyle() ? window->parent
                                                                     : window->owner);
        default:
            if (ExtraInRange(*window, index, size)) {
                return ReadExtra(*window, index, size);
            }
            break;
    }
    return call.Fail<LONG_PTR>(ERROR_INVALID_INDEX, 0);
}

LONG_PTR ChangeStyle(SeamCall& call, HWND hwnd, int index, DWORD value) {
    sim::Desktop& desktop = call.desktop();
    sim::Window* window = desktop.tree().Find(hwnd);
    STYLESTRUCT change{index == GWL_STYLE ? window->style : window->exStyle, value};
    desktop.messages().Deliver(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(&change), sim::kSent);
    window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return 0;
    }
    DWORD& field = index == GWL_STYLE ? window->style : window->exStyle;
    const DWORD old = field;
    DWORD applied = change.styleNew;
    if (index == GWL_STYLE) {
        if (!window->IsChildStyle()) {
            applied |= WS_CLIPSIBLINGS;  // cannot be taken from a top-level window
        }
        applied = (applied & ~WS_MINIMIZE) | (old & WS_MINIMIZE);
    } else {
        // The topmost band is only entered or left through SetWindowPos: the bit is kept.
        applied = (applied & ~WS_EX_TOPMOST) | (old & WS_EX_TOPMOST);
    }
    field = applied;
    if (old != applied) {
        desktop.JournalChange(desktop.tree().Describe(hwnd),
                              (index == GWL_STYLE ? "style " : "extended style ") + Hex(old),
                              (index == GWL_STYLE ? "style " : "extended style ") + Hex(applied));
    }
    STYLESTRUCT changed{old, applied};
    desktop.messages().Deliver(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(&changed), sim::kSent);
    return static_cast<LONG>(old);
}

LONG_PTR SetLong(SeamCall& call, HWND hwnd, int index, LONG_PTR value, std::size_t size) {
    sim::Desktop& desktop = call.desktop();
    sim::Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    if (desktop.tree().IsDesktop(hwnd)) {
        return call.Fail<LONG_PTR>(ERROR_ACCESS_DENIED, 0);
    }
    const bool pointerSized = size == sizeof(LONG_PTR);
    switch (index) {
        case GWL_STYLE:
        case GWL_EXSTYLE:
            return desktop.messages().RunOnWindowThread(
                hwnd, [&] { return ChangeStyle(call, hwnd, index, static_cast<DWORD>(value)); });
        case GWLP_USERDATA: {
            const LONG_PTR old = window->userData;
            window->userData = pointerSized ? value : static_cast<LONG>(value);
            return pointerSized ? old : static_cast<LONG>(old);
        }
        case GWLP_ID: {
            const LONG_PTR old = window->id;
            window->id = value;
            return pointerSized ? old : static_cast<LONG>(old);
        }
        case GWLP_WNDPROC: {
            if (!pointerSized) {
                break;
            }
            if (window->foreign) {
                return call.Fail<LONG_PTR>(ERROR_ACCESS_DENIED, 0);
            }
            const auto old = reinterpret_cast<LONG_PTR>(window->procedure);
            window->procedure = reinterpret_cast<WNDPROC>(value);
            return old;
        }
        case GWLP_HINSTANCE: {
            if (!pointerSized) {
                break;
            }
            const auto old = reinterpret_cast<LONG_PTR>(window->instance);
            window->instance = reinterpret_cast<HINSTANCE>(value);
            return old;
        }
        case GWLP_HWNDPARENT: {
            if (!pointerSized) {
                break;
            }
            if (window->IsChildStyle()) {
                return reinterpret_cast<LONG_PTR>(SetParent(hwnd, reinterpret_cast<HWND>(value)));
            }
            const auto old = reinterpret_cast<LONG_PTR>(window->owner);
            window->owner = reinterpret_cast<HWND>(value);
            return old;
        }
        default:
            if (ExtraInRange(*window, index, size)) {
                const LONG_PTR old = ReadExtra(*window, index, size);
                WriteExtra(*window, index, size, value);
                return old;
            }
            break;
    }
    return call.Fail<LONG_PTR>(ERROR_INVALID_INDEX, 0);
}

}  // namespace

LONG GetWindowLongA(HWND hwnd, int index) {
    SeamCall call("GetWindowLongA");
    return static_cast<LONG>(GetLong(call, hwnd, index, sizeof(LONG)));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    SeamCall call("SetWindowLongA");
    return static_cast<LONG>(SetLong(call, hwnd, index, value, sizeof(LONG)));
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    SeamCall call("GetWindowLongPtrA");
    return GetLong(call, hwnd, index, sizeof(LONG_PTR));
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    SeamCall call("SetWindowLongPtrA");
    return SetLong(call, hwnd, index, value, sizeof(LONG_PTR));
}

}  // namespace zr
