// Message-sequence checks for the simulated desktop: a test watches windows, makes one call,
// and compares what was delivered with a named table of what Windows sends.
//
//     // ShowWindow(SW_HIDE) for a visible overlapped window
//     constexpr ExpectedMessage kHideOverlapped[] = {
//         {WM_SHOWWINDOW, sent | wparam, FALSE},
//         {WM_WINDOWPOSCHANGING, sent | wparam, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE},
//         ...
//     };
//     ShowWindow(hwnd, SW_HIDE);
//     expect_sequence(kHideOverlapped, "hide");
#pragma once

#include <source_location>
#include <span>
#include <string_view>

#include "platform/User.h"

namespace zr::test {

// What an expected entry checks. The origin bits must match the delivery's exactly; values
// are compared only where `wparam`/`lparam` ask, under the entry's masks.
enum SequenceFlag : unsigned {
    sent = 0x01,
    posted = 0x02,
    defwinproc = 0x04,  // delivered while DefWindowProc ran
    hook = 0x08,        // a hook call (message = the key message, wParam = the key)
    parent = 0x10,      // to the window watched as the parent
    wparam = 0x100,
    lparam = 0x200,
    optional = 0x400,  // may be absent
};

struct ExpectedMessage {
    UINT message;
    unsigned flags;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    WPARAM wParamMask = ~WPARAM{0};
    LPARAM lParamMask = ~LPARAM{0};
};

// A table marked as a known gap fails when it starts to pass, so the mark is removed.
enum class Gap { None, Known };

// Compares the recording with `expected`, reports every difference under the caller's file
// and line with both sequences side by side, and clears the recording in every case.
void expect_sequence(std::span<const ExpectedMessage> expected, std::string_view context,
                     Gap gap = Gap::None,
                     std::source_location where = std::source_location::current());

// A readable name of a message number ("WM_SIZE" or "0x1234").
std::string_view MessageName(UINT message);

}  // namespace zr::test
