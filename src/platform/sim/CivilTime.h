// Calendar arithmetic for the proleptic Gregorian calendar: instants in milliseconds since 1970
// (UTC or local) to dates and times of day, and back.
#pragma once

#include <cstdint>

namespace zr::sim {

struct CivilTime {
    int year;
    int month;  // 1-12
    int day;    // 1-31
    int hour;
    int minute;
    int second;
    int millisecond;
    int dayOfWeek;  // 0 = Sunday
    int dayOfYear;  // 0 = the 1st of January
};

std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
CivilTime CivilFromMilliseconds(std::int64_t millisecondsSince1970);
bool IsLeapYear(std::int64_t year);

}  // namespace zr::sim
