// The machine's clock and time zone in the seam (kernel32).
#include <algorithm>
#include <cstdint>

#include "platform/Kernel.h"
#include "platform/Text.h"
#include "platform/sim/CivilTime.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"

namespace zr {
namespace {

SYSTEMTIME ToSystemTime(std::int64_t milliseconds) {
    const sim::CivilTime civil = sim::CivilFromMilliseconds(milliseconds);
    return {static_cast<WORD>(civil.year),      static_cast<WORD>(civil.month),
            static_cast<WORD>(civil.dayOfWeek), static_cast<WORD>(civil.day),
            static_cast<WORD>(civil.hour),      static_cast<WORD>(civil.minute),
            static_cast<WORD>(civil.second),    static_cast<WORD>(civil.millisecond)};
}

void CopyName(const std::string& name, WCHAR (&target)[32]) {
    const std::u16string wide = AnsiToWide(name);
    const std::size_t length = std::min<std::size_t>(wide.size(), 31);
    std::copy_n(wide.begin(), length, target);
    target[length] = u'\0';
}

}  // namespace

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    const sim::TimeZoneFacts& zone = sim::Desktop::Current().machine().facts().timeZone;
    *info = {};
    info->Bias = zone.biasMinutes;
    CopyName(zone.standardName, info->StandardName);
    CopyName(zone.daylightName, info->DaylightName);
    // Without transition dates the zone has no daylight saving time, which Windows reports as
    // an unknown zone id.
    return TIME_ZONE_ID_UNKNOWN;
}

void GetSystemTime(SYSTEMTIME* time) {
    *time = ToSystemTime(sim::Desktop::Current().machine().UtcNowMilliseconds());
}

void GetLocalTime(SYSTEMTIME* time) {
    sim::Machine& machine = sim::Desktop::Current().machine();
    const std::int64_t biasMilliseconds =
        std::int64_t{machine.facts().timeZone.biasMinutes} * 60000;
    *time = ToSystemTime(machine.UtcNowMilliseconds() - biasMilliseconds);
}

}  // namespace zr
