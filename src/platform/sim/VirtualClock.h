// The simulated desktop's time: milliseconds since the run began, on a wall-clock start date.
// Nothing advances it but waiting (Sleep, an empty message queue, a reply that does not come),
// so a test of "retried for 3.5 seconds" takes no real time.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace zr::sim {

class VirtualClock {
public:
    // Milliseconds since the start of the run.
    std::int64_t Now() const { return m_now; }
    void AdvanceTo(std::int64_t timeMs);

    // GetTickCount: the machine has been up for a while when the run starts.
    DWORD TickCount() const { return static_cast<DWORD>(m_bootTicks + m_now); }

    // The wall-clock date of the run's start, in milliseconds since 1970-01-01 UTC.
    std::int64_t StartUnixMs() const { return m_startUnixMs; }
    void SetStart(const SYSTEMTIME& utc);
    std::int64_t NowUnixMs() const { return m_startUnixMs + m_now; }
    SYSTEMTIME NowUtc() const;

    // A run that passes this much virtual time is stopped (a failure is recorded).
    std::int64_t TimeLimit() const { return m_timeLimit; }
    void SetTimeLimit(std::int64_t limitMs) { m_timeLimit = limitMs; }

    static std::int64_t ToUnixMs(const SYSTEMTIME& utc);
    static SYSTEMTIME FromUnixMs(std::int64_t unixMs);

private:
    std::int64_t m_now = 0;
    std::int64_t m_bootTicks = 3'600'000;            // an hour of uptime before the run
    std::int64_t m_startUnixMs = 1'772'875'800'000;  // 2026-03-07 09:30:00 UTC
    std::int64_t m_timeLimit = std::int64_t{10} * 60 * 1000;
};

}  // namespace zr::sim
