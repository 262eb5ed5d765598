#include "platform/sim/VirtualClock.h"

namespace zr::sim {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil calendar).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

void VirtualClock::AdvanceTo(std::int64_t timeMs) {
    if (timeMs > m_now) {
        m_now = timeMs;
    }
}

void VirtualClock::SetStart(const SYSTEMTIME& utc) {
    m_startUnixMs = ToUnixMs(utc);
}

SYSTEMTIME VirtualClock::NowUtc() const {
    return FromUnixMs(NowUnixMs());
}

std::int64_t VirtualClock::ToUnixMs(const SYSTEMTIME& utc) {
    const std::int64_t days = DaysFromCivil(utc.wYear, utc.wMonth, utc.wDay);
    return ((days * 24 + utc.wHour) * 60 + utc.wMinute) * 60'000 + utc.wSecond * 1000 +
           utc.wMilliseconds;
}

SYSTEMTIME VirtualClock::FromUnixMs(std::int64_t unixMs) {
    std::int64_t days = unixMs / 86'400'000;
    std::int64_t rest = unixMs % 86'400'000;
    if (rest < 0) {
        rest += 86'400'000;
        --days;
    }
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(shifted - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);

    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    time.wHour = static_cast<WORD>(rest / 3'600'000);
    time.wMinute = static_cast<WORD>(rest / 60'000 % 60);
    time.wSecond = static_cast<WORD>(rest / 1000 % 60);
    time.wMilliseconds = static_cast<WORD>(rest % 1000);
    return time;
}

}  // namespace zr::sim
