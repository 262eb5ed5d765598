#include "framework/COleDateTime.h"

#include <cmath>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/Kernel.h"
#include "platform/Runtime.h"

namespace zr {
namespace {

constexpr double kSecondsPerDay = 86400;
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar.
constexpr long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

constexpr long long kEpochDays = DaysFromCivil(1899, 12, 30);

// A date on a plain scale of days: before the epoch the stored time of day counts forward from
// the day's midnight, so -1.25 is 29 December 1899, 06:00, which is -0.75 days from the epoch.
double Linear(double dt) {
    const double whole = std::trunc(dt);
    return dt >= 0 ? dt : whole - (dt - whole);
}

// The stored form of a date on the plain scale.
double Stored(double linear) {
    const double whole = std::floor(linear);
    return linear >= 0 ? linear : whole - (linear - whole);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

// The order of day (d), month (M) and year (y) in a short-date picture ("M/d/yyyy" -> "Mdy").
std::string FieldOrder(LCID locale) {
    char picture[80] = {};
    std::string order;
    if (GetLocaleInfoA(locale, LOCALE_SSHORTDATE, picture, sizeof picture) > 0) {
        for (const char c : std::string_view(picture)) {
            if ((c == 'd' || c == 'M' || c == 'y') && order.find(c) == std::string::npos) {
                order += c;
            }
        }
    }
    return order.size() == 3 ? order : "Mdy";
}

// The numbers of a date text and how many digits each had; false for anything but digits and
// the usual separators.
bool SplitNumbers(std::string_view text, std::vector<int>& numbers, std::vector<int>& digits) {
    constexpr std::string_view kSeparators = " \t/-.,";
    constexpr int kMostDigits = 5;
    for (std::size_t i = 0; i < text.size();) {
        if (kSeparators.find(text[i]) != std::string_view::npos) {
            ++i;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        int value = 0;
        int count = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++count) {
            if (count == kMostDigits) {
                return false;
            }
            value = value * 10 + (text[i] - '0');
        }
        numbers.push_back(value);
        digits.push_back(count);
    }
    return true;
}

}  // namespace

COleDateTimeSpan::COleDateTimeSpan(long days, int hours, int minutes, int seconds)
    : m_span(static_cast<double>(days) +
             (hours * 3600.0 + minutes * 60.0 + static_cast<double>(seconds)) / kSecondsPerDay) {}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDate(year, month, day, hour, minute, second);
}

void COleDateTime::SetDate(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        m_dt = 0;
        m_status = invalid;
        return;
    }
    const auto days = static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
    m_dt = days >= 0 ? days + time : days - time;  // see Linear
    m_status = valid;
}

COleDateTime COleDateTime::GetCurrentTime() {
    const std::int64_t now = _time64(nullptr);
    const std::tm* local = _localtime64(&now);
    COleDateTime result;
    if (local == nullptr) {
        result.m_status = invalid;
        return result;
    }
    result.SetDate(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                   local->tm_min, local->tm_sec);
    return result;
}

COleDateTime COleDateTime::GetLatest() {
    return {kLastYear, 12, 31, 23, 59, 59};
}

bool COleDateTime::Split(Parts& parts) const {
    if (m_status != valid) {
        return false;
    }
    const double whole = std::trunc(m_dt);
    auto seconds = static_cast<long long>(std::llround(std::fabs(m_dt - whole) * kSecondsPerDay));
    auto days = static_cast<long long>(whole);
    if (seconds >= static_cast<long long>(kSecondsPerDay)) {  // rounded up to the next midnight
        seconds = 0;
        days += m_dt >= 0 ? 1 : -1;
    }
    CivilFromDays(days + kEpochDays, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    const long long sinceEpoch = days + kEpochDays;  // 1 January 1970 was a Thursday
    parts.weekDay = static_cast<int>(((sinceEpoch % 7) + 7 + 4) % 7);
    parts.yearDay = static_cast<int>(sinceEpoch - DaysFromCivil(parts.year, 1, 1));
    return parts.year >= kFirstYear && parts.year <= kLastYear;
}

int COleDateTime::GetYear() const {
    Parts parts{};
    return Split(parts) ? parts.year : -1;
}

int COleDateTime::GetMonth() const {
    Parts parts{};
    return Split(parts) ? parts.month : -1;
}

int COleDateTime::GetDay() const {
    Parts parts{};
    return Split(parts) ? parts.day : -1;
}

bool COleDateTime::ParseDateTime(const char* text, DWORD flags, LCID locale) {
    std::vector<int> numbers;
    std::vector<int> digits;
    m_dt = 0;
    m_status = invalid;
    if (text == nullptr || flags != VAR_DATEVALUEONLY || !SplitNumbers(text, numbers, digits) ||
        numbers.size() != 3) {
        return false;
    }
    const std::string order = digits[0] == 4 ? "yMd" : FieldOrder(locale);
    int year = 0;
    int month = 0;
    int day = 0;
    int yearDigits = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        switch (order[i]) {
            case 'y':
                year = numbers[i];
                yearDigits = digits[i];
                break;
            case 'M':
                month = numbers[i];
                break;
            default:
                day = numbers[i];
        }
    }
    if (yearDigits <= 2) {
        constexpr int kTwoDigitCutoff = 30;  // 00-29: 2000s; 30-99: 1900s
        year += year < kTwoDigitCutoff ? 2000 : 1900;
    }
    if (!IsValidDate(year, month, day)) {
        return false;
    }
    SetDate(year, month, day, 0, 0, 0);
    return true;
}

std::string COleDateTime::Format(const char* format) const {
    Parts parts{};
    if (format == nullptr || !Split(parts)) {
        return {};
    }
    std::tm time{};
    time.tm_year = parts.year - 1900;
    time.tm_mon = parts.month - 1;
    time.tm_mday = parts.day;
    time.tm_hour = parts.hour;
    time.tm_min = parts.minute;
    time.tm_sec = parts.second;
    time.tm_wday = parts.weekDay;
    time.tm_yday = parts.yearDay;
    time.tm_isdst = -1;
    char text[256];
    const std::size_t length = zr::strftime(text, sizeof text, format, &time);
    return std::string(text, length);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    COleDateTime result = *this;
    if (m_status != valid) {
        return result;
    }
    const double sum = Linear(m_dt) + span.m_span;
    result.m_dt = Stored(sum);
    Parts parts{};
    if (sum > Linear(GetLatest().m_dt) || !result.Split(parts)) {
        result.m_dt = 0;
        result.m_status = invalid;
    }
    return result;
}

bool COleDateTime::operator<(const COleDateTime& other) const {
    return Linear(m_dt) < Linear(other.m_dt);
}

}  // namespace zr
