// The class library's date and time: days since 30 December 1899 with the time as the fraction
// of a day, from 1 January 100 to 31 December 9999. A date out of that range, or text that reads
// as no date, has the invalid status.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

// ParseDateTime: read only the date; a time in the text is not allowed.
inline constexpr DWORD VAR_DATEVALUEONLY = 0x00000002;

// A span of whole days and a time of day.
class COleDateTimeSpan {
public:
    COleDateTimeSpan() = default;
    COleDateTimeSpan(long days, int hours, int minutes, int seconds);

    double m_span = 0;  // in days
};

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1 };

    COleDateTime() = default;  // valid, 30 December 1899 at midnight
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    // The local date and time now.
    static COleDateTime GetCurrentTime();
    // The latest moment the type holds: 31 December 9999, 23:59:59.
    static COleDateTime GetLatest();

    // Reads a date written in the locale's short-date order (day, month and year as numbers in
    // any separators; a year of four digits first reads year, month, day; two-digit years are
    // 1930 to 2029). Only VAR_DATEVALUEONLY is supported: the time is midnight. False, with the
    // invalid status, for anything else.
    bool ParseDateTime(const char* text, DWORD flags, LCID locale);
    // strftime with the runtime's time locale; empty for an invalid date.
    std::string Format(const char* format) const;

    DateTimeStatus GetStatus() const { return m_status; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;

    // Out of range gives the invalid status.
    COleDateTime operator+(const COleDateTimeSpan& span) const;
    bool operator<(const COleDateTime& other) const;
    bool operator==(const COleDateTime& other) const {
        return m_status == other.m_status && m_dt == other.m_dt;
    }

    double m_dt = 0;
    DateTimeStatus m_status = valid;

private:
    // Year, month, day, hour, minute, second, day of week (0 Sunday) and day of year (0-based).
    struct Parts {
        int year, month, day, hour, minute, second, weekDay, yearDay;
    };
    bool Split(Parts& parts) const;
    void SetDate(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace zr
