// The parts of the C runtime the seam carries: time conversion in the machine's clock and time
// zone, and the locale.
#include <ctime>

#include "platform/Runtime.h"
#include "platform/sim/CivilTime.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"

namespace zr {
namespace {

// The latest time the Microsoft runtime converts: 3000-12-31 23:59:59 UTC.
constexpr std::int64_t kLatestConvertibleTime = 32535215999;

// The runtime converts into one buffer per thread, which the next conversion overwrites.
std::tm* Convert(std::int64_t seconds) {
    thread_local std::tm converted{};
    const sim::CivilTime civil = sim::CivilFromMilliseconds(seconds * 1000);
    converted = {};
    converted.tm_year = civil.year - 1900;
    converted.tm_mon = civil.month - 1;
    converted.tm_mday = civil.day;
    converted.tm_hour = civil.hour;
    converted.tm_min = civil.minute;
    converted.tm_sec = civil.second;
    converted.tm_wday = civil.dayOfWeek;
    converted.tm_yday = civil.dayOfYear;
    converted.tm_isdst = 0;  // the machine's zone has no daylight saving time
    return &converted;
}

}  // namespace

std::int64_t _time64(std::int64_t* result) {
    const std::int64_t now = sim::Desktop::Current().machine().UtcNowMilliseconds() / 1000;
    if (result != nullptr) {
        *result = now;
    }
    return now;
}

std::tm* _gmtime64(const std::int64_t* time) {
    if (time == nullptr || *time < 0 || *time > kLatestConvertibleTime) {
        return nullptr;
    }
    return Convert(*time);
}

std::tm* _localtime64(const std::int64_t* time) {
    if (time == nullptr || *time < 0 || *time > kLatestConvertibleTime) {
        return nullptr;
    }
    const LONG bias = sim::Desktop::Current().machine().facts().timeZone.biasMinutes;
    return Convert(*time - std::int64_t{bias} * 60);
}

char* setlocale(int category, const char* locale) {
    sim::Machine& machine = sim::Desktop::Current().machine();
    // The runtime hands out its own buffer; callers only read it.
    return const_cast<char*>(
        machine.runtimeLocale().Set(category, locale, machine.facts().userLocale));
}

}  // namespace zr
