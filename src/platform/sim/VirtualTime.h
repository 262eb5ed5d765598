// The machine's wall clock until the desktop's virtual clock takes over: a start instant and the
// virtual milliseconds that tests have let pass since. Nothing here follows real time.
#pragma once

#include <atomic>
#include <cstdint>

namespace zr::sim {

class VirtualTime {
public:
    // 2026-03-07 09:30:00 UTC, in milliseconds since 1970.
    static constexpr std::int64_t kDefaultStartUnixMilliseconds = 1772875800000;

    explicit VirtualTime(std::int64_t startUnixMilliseconds = kDefaultStartUnixMilliseconds)
        : m_startUnixMilliseconds(startUnixMilliseconds) {}

    void Advance(std::int64_t milliseconds) { m_elapsedMilliseconds += milliseconds; }
    void SetStart(std::int64_t unixMilliseconds) { m_startUnixMilliseconds = unixMilliseconds; }

    std::int64_t StartUnixMilliseconds() const { return m_startUnixMilliseconds; }
    std::int64_t ElapsedMilliseconds() const { return m_elapsedMilliseconds; }
    std::int64_t NowUnixMilliseconds() const {
        return m_startUnixMilliseconds + m_elapsedMilliseconds;
    }

private:
    std::atomic<std::int64_t> m_startUnixMilliseconds;
    std::atomic<std::int64_t> m_elapsedMilliseconds{0};
};

}  // namespace zr::sim
