#include "browser/RequestTime.h"

#include <chrono>
#include <cstdio>

namespace zr {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_days;

// The value of `count` decimal digits at `position`, or -1.
int DigitsAt(std::string_view text, std::size_t position, std::size_t count) {
    int value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string FormatRequestTime(std::int64_t secondsSince1970) {
    const std::chrono::sys_seconds moment{seconds(secondsSince1970)};
    const sys_days day = std::chrono::floor<days>(moment);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{moment - day};
    char text[64];
    std::snprintf(text, sizeof text, "%02u:%02u:%04d:%02d:%02d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    return text;
}

std::optional<std::int64_t> ParseRequestTime(std::string_view text) {
    // dd:mm:yyyy:HH:MM
    if (text.size() != 16 || text[2] != ':' || text[5] != ':' || text[10] != ':' ||
        text[13] != ':') {
        return std::nullopt;
    }
    const int day = DigitsAt(text, 0, 2);
    const int month = DigitsAt(text, 3, 2);
    const int year = DigitsAt(text, 6, 4);
    const int hour = DigitsAt(text, 11, 2);
    const int minute = DigitsAt(text, 14, 2);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    const auto moment = sys_days(date) + hours(hour) + minutes(minute);
    return std::chrono::duration_cast<seconds>(moment.time_since_epoch()).count();
}

}  // namespace zr
