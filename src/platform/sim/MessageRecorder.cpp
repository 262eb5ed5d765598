#include "platform/sim/MessageRecorder.h"

namespace zr::sim {
namespace {

bool IsNoise(UINT message) {
    return message >= 0xC000 || message == WM_GETICON || message == WM_NULL;
}

bool CarriesPointer(UINT message) {
    switch (message) {
        case WM_CREATE:
        case WM_NCCREATE:
        case WM_GETMINMAXINFO:
        case WM_NCCALCSIZE:
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_STYLECHANGING:
        case WM_STYLECHANGED:
        case WM_DRAWITEM:
        case WM_NOTIFY:
        case WM_HELP:
            return true;
        default:
            return false;
    }
}

}  // namespace

void MessageRecorder::Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                             unsigned origin) {
    auto watched = m_watched.find(hwnd);
    if (watched == m_watched.end() || IsNoise(message)) {
        return;
    }
    if (watched->second == WatchRole::Parent) {
        origin |= kToParent;
    }
    if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        wParam = pos ? pos->flags : 0;
        lParam =
            pos ? ((pos->x != 0) | (pos->y != 0) << 1 | (pos->cx != 0) << 2 | (pos->cy != 0) << 3)
                : 0;
    } else if (CarriesPointer(message)) {
        lParam = 0;
    }
    m_recorded.push_back({message, hwnd, wParam, lParam, origin});
}

void MessageRecorder::RecordKeyboardHook(WPARAM keyMessage, DWORD virtualKey, DWORD flags) {
    if (m_watchHooks) {
        m_recorded.push_back({static_cast<UINT>(keyMessage), nullptr, virtualKey,
                              static_cast<LPARAM>(flags), kFromHook});
    }
}

}  // namespace zr::sim
