// The lockdown's hot paths: the keyboard filter decides every key event on the desktop, the
// process watch ticks ten times a second, and the start-up check looks every running process up
// in the blacklist.
#include <benchmark/benchmark.h>

#include <string>

#include "WatchTicks.h"
#include "common/ProcessWide.h"
#include "lockdown/KeyboardFilterRules.h"
#include "lockdown/ProcessBlacklistTable.h"
#include "platform/Input.h"
#include "platform/User.h"
#include "platform/sim/Desktop.h"

namespace {

// The typing rules' answers without a browser: an input field has the focus.
class FocusedInput final : public zr::TypingQueries {
public:
    zr::FocusedElement ReadFocusedElement() override {
        return {zr::FocusedElement::Kind::Element, "INPUT", true};
    }
    char CharacterOfKey(zr::DWORD virtualKey) override { return static_cast<char>(virtualKey); }
};

// A letter typed into a field: the key goes through the whole key table to the typing rules.
void KeyboardFilterDecision(benchmark::State& state) {
    FocusedInput typing;
    const zr::KeyboardFilterSettings settings;
    const zr::KeyEvent letter{'Q', 0, zr::WM_KEYDOWN, false};
    bool winKeyHeld = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zr::DecideKey(letter, settings, winKeyHeld, typing));
    }
}
BENCHMARK(KeyboardFilterDecision);

zr::LRESULT EmptyHook(int /*code*/, zr::WPARAM /*messageKind*/, zr::LPARAM /*keyRecord*/) {
    return 0;
}

// The floor of a key's decision: the system's call of a hook procedure through its pointer,
// doing nothing.
void EmptyHookCall(benchmark::State& state) {
    zr::HOOKPROC procedure = EmptyHook;
    const zr::KBDLLHOOKSTRUCT record{'Q', 0x10, 0, 0, 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(procedure);  // the compiler may not see through the pointer
        benchmark::DoNotOptimize(
            procedure(zr::HC_ACTION, zr::WM_KEYDOWN, reinterpret_cast<zr::LPARAM>(&record)));
    }
}
BENCHMARK(EmptyHookCall);

// Alt+Tab: decided by the key table.
void KeyboardFilterSwallowedKey(benchmark::State& state) {
    FocusedInput typing;
    const zr::KeyboardFilterSettings settings;
    const zr::KeyEvent altTab{zr::VK_TAB, zr::LLKHF_ALTDOWN, zr::WM_SYSKEYDOWN, false};
    bool winKeyHeld = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zr::DecideKey(altTab, settings, winKeyHeld, typing));
    }
}
BENCHMARK(KeyboardFilterSwallowedKey);

void BlacklistLookup(benchmark::State& state) {
    zr::sim::Desktop desktop;
    zr::ResetProcessWide();
    const zr::ProcessBlacklistTable table;
    const std::string listed = "teamviewer.exe";
    const std::string ordinary = "searchindexer.exe";
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Contains(listed));
        benchmark::DoNotOptimize(table.Contains(ordinary));
    }
    state.SetItemsProcessed(state.iterations() * 2);
    zr::ResetProcessWide();
}
BENCHMARK(BlacklistLookup);

// One tick with a foreign window in front, which the tick hides (it is shown again, untimed,
// before the next one); every fifth tick also reads the process list against the blacklist.
void ProcessWatchTick(benchmark::State& state) {
    zr::sim::Desktop desktop;
    zr::WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = zr::DefWindowProcA;
    windowClass.lpszClassName = "BenchWindow";
    zr::RegisterClassExA(&windowClass);
    const zr::HWND view = zr::CreateWindowExA(0, "BenchWindow", "view", zr::WS_POPUP, 0, 0, 800,
                                              600, nullptr, nullptr, nullptr, nullptr);
    zr::bench::TimeWatchTicks(state, view);
    zr::ResetProcessWide();
}
BENCHMARK(ProcessWatchTick);

}  // namespace
