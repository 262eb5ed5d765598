// The keyboard filter's decision on its own thread while the page keeps the user-interface
// thread busy for two seconds. The only thing the two threads share on a key's way is the focus
// state, which the user-interface thread stores after every message; here it stores without a
// pause, the worst case for the filter's thread. The worst decision must stay far under the
// system's hook time-out (up to a second, often 300 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <thread>

#include "lockdown/KeyboardFilterRules.h"
#include "lockdown/KeyboardFocusState.h"
#include "platform/Input.h"
#include "platform/WindowMessages.h"

namespace {

using Clock = std::chrono::steady_clock;

class SnapshotTyping final : public zr::TypingQueries {
public:
    explicit SnapshotTyping(const zr::KeyboardFocusState::Snapshot& focus) : m_focus(focus) {}
    zr::FocusedElement ReadFocusedElement() override { return m_focus.element; }
    char CharacterOfKey(zr::DWORD virtualKey) override { return static_cast<char>(virtualKey); }

private:
    const zr::KeyboardFocusState::Snapshot& m_focus;
};

void KeyboardFilterDecisionWhilePageBusy(benchmark::State& state) {
    zr::KeyboardFocusState focus;
    std::atomic<bool> pageBusy{true};
    // The page's two seconds: the user-interface thread refreshing the focus it sees.
    std::thread page([&] {
        const auto end = Clock::now() + std::chrono::seconds(2);
        bool inField = false;
        while (pageBusy.load(std::memory_order_relaxed) && Clock::now() < end) {
            inField = !inField;
            focus.Store({{zr::FocusedElement::Kind::Element, inField ? "INPUT" : "BODY", inField},
                         nullptr,
                         nullptr});
        }
    });
    const zr::KeyboardFilterSettings settings;
    const zr::KeyEvent keys[] = {
        {'Q', 0, zr::WM_KEYDOWN, false},
        {zr::VK_TAB, zr::LLKHF_ALTDOWN, zr::WM_SYSKEYDOWN, false},
        {zr::VK_BACK, 0, zr::WM_KEYDOWN, false},
    };
    bool winKeyHeld = false;
    std::size_t next = 0;
    Clock::duration worst{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const zr::KeyboardFocusState::Snapshot snapshot = focus.Load();
        SnapshotTyping typing(snapshot);
        benchmark::DoNotOptimize(zr::DecideKey(keys[next], settings, winKeyHeld, typing));
        worst = std::max(worst, Clock::now() - start);
        next = (next + 1) % std::size(keys);
    }
    pageBusy = false;
    page.join();
    state.counters["worst_us"] = std::chrono::duration<double, std::micro>(worst).count();
}
BENCHMARK(KeyboardFilterDecisionWhilePageBusy)->MinTime(2.0)->UseRealTime();

}  // namespace
