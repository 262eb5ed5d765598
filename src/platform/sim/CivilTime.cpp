#include "platform/sim/CivilTime.h"

namespace zr::sim {
namespace {

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

constexpr std::int64_t kMillisecondsPerDay = 86400000;

}  // namespace

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days since 1970-01-01 of a date; the algorithm counts in 400-year eras starting in March.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDivide(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilTime CivilFromMilliseconds(std::int64_t millisecondsSince1970) {
    const std::int64_t days = FloorDivide(millisecondsSince1970, kMillisecondsPerDay);
    const std::int64_t ofDay = millisecondsSince1970 - days * kMillisecondsPerDay;

    const std::int64_t shifted = days + 719468;
    const std::int64_t era = FloorDivide(shifted, 146097);
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfMarchYear =
        dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfMarchYear + 2) / 153;
    const int day = static_cast<int>(dayOfMarchYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month =
        static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    CivilTime civil{};
    civil.year = static_cast<int>(year);
    civil.month = month;
    civil.day = day;
    civil.hour = static_cast<int>(ofDay / 3600000);
    civil.minute = static_cast<int>(ofDay / 60000 % 60);
    civil.second = static_cast<int>(ofDay / 1000 % 60);
    civil.millisecond = static_cast<int>(ofDay % 1000);
    // 1970-01-01 was a Thursday.
    civil.dayOfWeek = static_cast<int>(days + 4 - FloorDivide(days + 4, 7) * 7);
    civil.dayOfYear = static_cast<int>(days - DaysFromCivil(year, 1, 1));
    return civil;
}

}  // namespace zr::sim
