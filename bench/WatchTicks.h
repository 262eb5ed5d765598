// The process watch's ticks, timed the same way on every desktop a benchmark sets up: the mail
// client comes to the front before each tick (untimed), and the tick hides it again.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>

#include "lockdown/ProcessBlacklistTable.h"
#include "lockdown/ProcessImageLookup.h"
#include "lockdown/ProcessWatch.h"
#include "lockdown/TaskbarConcealment.h"
#include "platform/User.h"

namespace zr::bench {

inline void TimeWatchTicks(benchmark::State& state, HWND view) {
    const HWND mail = FindWindowA("MailClient", nullptr);
    std::atomic<BYTE> mainWindowShown{1};
    TaskbarState taskbars;
    const ProcessImageLookup lookup;
    const ProcessBlacklistTable blacklist;
    ProcessWatchMemory memory;
    const ProcessWatchInputs inputs{view,       &mainWindowShown, &taskbars, &lookup,
                                    &blacklist, nullptr,          &memory};
    for (auto _ : state) {
        state.PauseTiming();
        ShowWindow(mail, SW_SHOWNORMAL);
        SetForegroundWindow(mail);
        state.ResumeTiming();
        RunProcessWatchTick(inputs);
    }
}

}  // namespace zr::bench
