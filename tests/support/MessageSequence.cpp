#include "support/MessageSequence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sim/Baton.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/MessageRecorder.h"

namespace zr::test {
namespace {

constexpr unsigned kOriginBits = sent | posted | defwinproc | hook | parent;

unsigned OriginFlags(unsigned origin) {
    unsigned flags = 0;
    if (origin & sim::kSent) {
        flags |= sent;
    }
    if (origin & sim::kPosted) {
        flags |= posted;
    }
    if (origin & sim::kFromDefWindowProc) {
        flags |= defwinproc;
    }
    if (origin & sim::kFromHook) {
        flags |= hook;
    }
    if (origin & sim::kToParent) {
        flags |= parent;
    }
    return flags;
}

std::string Describe(UINT message, unsigned flags, WPARAM wParam, LPARAM lParam) {
    char values[96];
    std::snprintf(values, sizeof values, " w=0x%llx l=0x%llx",
                  static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam));
    std::string text(MessageName(message));
    for (auto [bit, name] :
         {std::pair{sent, "sent"}, std::pair{posted, "posted"}, std::pair{defwinproc, "defwinproc"},
          std::pair{hook, "hook"}, std::pair{parent, "parent"}, std::pair{optional, "optional"}}) {
        if (flags & bit) {
            text += std::string("|") + name;
        }
    }
    return text + values;
}

}  // namespace

std::string_view MessageName(UINT message) {
    static const std::pair<UINT, const char*> kNames[] = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_GETDLGCODE, "WM_GETDLGCODE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_INITDIALOG, "WM_INITDIALOG"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    };
    for (const auto& [number, name] : kNames) {
        if (number == message) {
            return name;
        }
    }
    static thread_local char unknown[16];
    std::snprintf(unknown, sizeof unknown, "0x%04x", message);
    return unknown;
}

void expect_sequence(std::span<const ExpectedMessage> expected, std::string_view context, Gap gap,
                     std::source_location where) {
    sim::Desktop& desktop = sim::Desktop::Current();
    std::vector<sim::RecordedMessage> actual;
    {
        sim::BatonGuard guard(desktop.baton());
        actual = desktop.recorder().Recorded();
        desktop.recorder().Clear();
    }
    std::vector<std::string> problems;
    std::size_t e = 0;
    std::size_t a = 0;
    while (e < expected.size() && a < actual.size()) {
        const ExpectedMessage& want = expected[e];
        const sim::RecordedMessage& got = actual[a];
        if (want.message == got.message) {
            std::string problem;
            if ((want.flags & kOriginBits) != OriginFlags(got.origin)) {
                problem = "origin differs";
            } else if ((want.flags & wparam) &&
                       ((want.wParam ^ got.wParam) & want.wParamMask) != 0) {
                problem = "wParam differs";
            } else if ((want.flags & lparam) &&
                       ((want.lParam ^ got.lParam) & want.lParamMask) != 0) {
                problem = "lParam differs";
            }
            if (!problem.empty() && (want.flags & optional)) {
                ++e;
                continue;
            }
            if (!problem.empty()) {
                problems.push_back("step " + std::to_string(a) + ": " +
                                   std::string(MessageName(got.message)) + ": " + problem);
            }
            ++e;
            ++a;
        } else if (want.flags & optional) {
            ++e;
        } else {
            problems.push_back("step " + std::to_string(a) + ": expected " +
                               std::string(MessageName(want.message)) + ", got " +
                               std::string(MessageName(got.message)));
            ++e;
            ++a;
        }
    }
    while (e < expected.size() && (expected[e].flags & optional)) {
        ++e;
    }
    if (e < expected.size()) {
        problems.push_back("missing from step " + std::to_string(a) + ": " +
                           std::string(MessageName(expected[e].message)));
    }
    if (a < actual.size()) {
        problems.push_back("unexpected from step " + std::to_string(a) + ": " +
                           std::string(MessageName(actual[a].message)));
    }

    if (gap == Gap::Known) {
        if (problems.empty()) {
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                << context << ": the sequence succeeds now; remove its known-gap mark";
        }
        return;
    }
    if (problems.empty()) {
        return;
    }
    std::string report = std::string(context) + ": the message sequence differs\n";
    for (const std::string& problem : problems) {
        report += "  " + problem + "\n";
    }
    report += "  expected                                          | recorded\n";
    const std::size_t rows = std::max(expected.size(), actual.size());
    for (std::size_t i = 0; i < rows; ++i) {
        std::string left = i < expected.size() ? Describe(expected[i].message, expected[i].flags,
                                                          expected[i].wParam, expected[i].lParam)
                                               : "";
        const std::string right = i < actual.size()
                                      ? Describe(actual[i].message, OriginFlags(actual[i].origin),
                                                 actual[i].wParam, actual[i].lParam)
                                      : "";
        left.resize(50, ' ');
        report += "  " + left + "| " + right + "\n";
    }
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << report;
}

}  // namespace zr::test
