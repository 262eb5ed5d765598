#include "platform/sim/ProgressControl.h"

#include <algorithm>
#include <cstring>

#include "platform/Gdi.h"
#include "platform/sim/DefaultWindowProc.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Window.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

struct ProgressState {
    int low;
    int high;
    int position;
};
static_assert(sizeof(ProgressState) == kProgressExtra);

ProgressState Load(const Window& window) {
    ProgressState state{};
    std::memcpy(&state, window.extra.data(), sizeof state);
    return state;
}

void Store(Window& window, const ProgressState& state) {
    std::memcpy(window.extra.data(), &state, sizeof state);
}

// The bar never stands outside its range.
int Clamped(const ProgressState& state, int position) {
    return state.low <= state.high ? std::clamp(position, state.low, state.high) : state.low;
}

}  // namespace

LRESULT ProgressProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::Current();
    Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr || window->extra.size() < kProgressExtra) {
        return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
    }
    ProgressState state = Load(*window);
    switch (message) {
        case WM_NCCREATE:
            Store(*window, {0, 100, 0});
            return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
        case PBM_SETRANGE32: {
            // The previous range, each end cut to 16 bits.
            const LRESULT previous =
                MAKELONG(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
            state.low = static_cast<int>(wParam);
            state.high = static_cast<int>(lParam);
            state.position = Clamped(state, state.position);
            Store(*window, state);
            return previous;
        }
        case PBM_GETRANGE:
            if (lParam != 0) {
                *reinterpret_cast<PBRANGE*>(lParam) = {state.low, state.high};
            }
            return wParam != 0 ? state.low : state.high;
        case PBM_SETPOS: {
            const int previous = state.position;
            state.position = Clamped(state, static_cast<int>(wParam));
            Store(*window, state);
            return previous;
        }
        case PBM_GETPOS:
            return state.position;
        default:
            return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
    }
}

}  // namespace zr::sim
