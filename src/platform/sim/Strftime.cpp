// strftime as the Microsoft C runtime formats: its "C" locale writes "%c" as
// "%m/%d/%y %H:%M:%S"; another time locale writes dates and times with that locale's pictures.
// The '#' flag asks for the long date ("%#c", "%#x") or drops leading zeros ("%#d").
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Runtime.h"
#include "platform/sim/CivilTime.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/LocaleTable.h"
#include "platform/sim/Machine.h"

namespace zr {
namespace {

class TimeFormatter {
public:
    TimeFormatter(const std::tm& time, const sim::LocaleInfo& locale, bool classic,
                  const sim::TimeZoneFacts& zone)
        : m_time(time), m_locale(locale), m_classic(classic), m_zone(zone) {}

    // The formatted text, or false when a conversion is unknown or a field out of range.
    bool Format(std::string_view format, std::string& out) {
        for (std::size_t i = 0; i < format.size() && m_valid; ++i) {
            if (format[i] != '%') {
                out += format[i];
                continue;
            }
            if (++i == format.size()) {
                return false;
            }
            bool alternate = false;
            if (format[i] == '#') {
                alternate = true;
                if (++i == format.size()) {
                    return false;
                }
            }
            if (format[i] == 'E' || format[i] == 'O') {  // modifiers the runtime ignores
                if (++i == format.size()) {
                    return false;
                }
            }
            Convert(format[i], alternate, out);
        }
        return m_valid;
    }

private:
    int Field(int value, int low, int high) {
        if (value < low || value > high) {
            m_valid = false;
        }
        return value;
    }
    int Year() { return Field(m_time.tm_year, -1900, 8099) + 1900; }
    int Month() { return Field(m_time.tm_mon, 0, 11); }
    int Day() { return Field(m_time.tm_mday, 1, 31); }
    int Hour() { return Field(m_time.tm_hour, 0, 23); }
    int Minute() { return Field(m_time.tm_min, 0, 59); }
    int Second() { return Field(m_time.tm_sec, 0, 60); }
    int WeekDay() { return Field(m_time.tm_wday, 0, 6); }
    int YearDay() { return Field(m_time.tm_yday, 0, 365); }
    int Hour12() { return Hour() % 12 == 0 ? 12 : Hour() % 12; }

    static void Number(int value, int width, bool dropZeros, std::string& out) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%0*d", dropZeros ? 1 : width, value);
        out += digits;
    }

    // ISO 8601 week-based year and week of the time.
    void IsoWeek(int& year, int& week) {
        year = Year();
        const int weekDay = (WeekDay() + 6) % 7;  // Monday = 0
        week = (YearDay() - weekDay + 10) / 7;
        if (week < 1) {
            --year;
            const int previousDays = sim::IsLeapYear(year) ? 366 : 365;
            week = (YearDay() + previousDays - weekDay + 10) / 7;
        } else {
            const int days = sim::IsLeapYear(year) ? 366 : 365;
            if (week == 53 && YearDay() - weekDay + 3 >= days) {
                ++year;
                week = 1;
            }
        }
    }

    // A Windows date or time picture: "dddd, MMMM d, yyyy", "h:mm:ss tt", ...
    void Picture(std::string_view picture, std::string& out) {
        for (std::size_t i = 0; i < picture.size();) {
            const char c = picture[i];
            std::size_t run = 1;
            while (i + run < picture.size() && picture[i + run] == c) {
                ++run;
            }
            switch (c) {
                case 'd':
                    if (run >= 4) {
                        out += m_locale.days[WeekDay()];
                    } else if (run == 3) {
                        out += m_locale.abbreviatedDays[WeekDay()];
                    } else {
                        Number(Day(), static_cast<int>(run), false, out);
                    }
                    break;
                case 'M':
                    if (run >= 4) {
                        out += m_locale.months[Month()];
                    } else if (run == 3) {
                        out += m_locale.abbreviatedMonths[Month()];
                    } else {
                        Number(Month() + 1, static_cast<int>(run), false, out);
                    }
                    break;
                case 'y':
                    if (run >= 3) {
                        Number(Year(), 4, false, out);
                    } else {
                        Number(Year() % 100, static_cast<int>(run), false, out);
                    }
                    break;
                case 'h':
                    Number(Hour12(), static_cast<int>(std::min<std::size_t>(run, 2)), false, out);
                    break;
                case 'H':
                    Number(Hour(), static_cast<int>(std::min<std::size_t>(run, 2)), false, out);
                    break;
                case 'm':
                    Number(Minute(), static_cast<int>(std::min<std::size_t>(run, 2)), false, out);
                    break;
                case 's':
                    Number(Second(), static_cast<int>(std::min<std::size_t>(run, 2)), false, out);
                    break;
                case 't': {
                    const std::string_view half = Hour() < 12 ? m_locale.am : m_locale.pm;
                    out += run == 1 ? half.substr(0, 1) : half;
                    break;
                }
                case '\'': {
                    // A quoted literal; two quotes stand for one.
                    const std::size_t close = picture.find('\'', i + 1);
                    if (run == 2) {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    out += picture.substr(i + 1, close - i - 1);
                    i = close == std::string_view::npos ? picture.size() : close + 1;
                    continue;
                }
                default:
                    out.append(run, c);
            }
            i += run;
        }
    }

    void Convert(char conversion, bool alternate, std::string& out) {
        switch (conversion) {
            case 'a':
                out += m_locale.abbreviatedDays[WeekDay()];
                break;
            case 'A':
                out += m_locale.days[WeekDay()];
                break;
            case 'b':
            case 'h':
                out += m_locale.abbreviatedMonths[Month()];
                break;
            case 'B':
                out += m_locale.months[Month()];
                break;
            case 'c':
                Picture(alternate ? m_locale.longDate : m_locale.shortDate, out);
                out += ' ';
                Picture(m_locale.time, out);
                break;
            case 'x':
                Picture(alternate ? m_locale.longDate : m_locale.shortDate, out);
                break;
            case 'X':
                Picture(m_locale.time, out);
                break;
            case 'C':
                Number(Year() / 100, 2, alternate, out);
                break;
            case 'd':
                Number(Day(), 2, alternate, out);
                break;
            case 'D':
                Format("%m/%d/%y", out);
                break;
            case 'e': {
                char digits[8];
                std::snprintf(digits, sizeof digits, alternate ? "%d" : "%2d", Day());
                out += digits;
                break;
            }
            case 'F':
                Format("%Y-%m-%d", out);
                break;
            case 'g':
            case 'G':
            case 'V': {
                int year = 0;
                int week = 0;
                IsoWeek(year, week);
                if (conversion == 'V') {
                    Number(week, 2, alternate, out);
                } else {
                    Number(conversion == 'g' ? year % 100 : year, conversion == 'g' ? 2 : 4,
                           alternate, out);
                }
                break;
            }
            case 'H':
                Number(Hour(), 2, alternate, out);
                break;
            case 'I':
                Number(Hour12(), 2, alternate, out);
                break;
            case 'j':
                Number(YearDay() + 1, 3, alternate, out);
                break;
            case 'm':
                Number(Month() + 1, 2, alternate, out);
                break;
            case 'M':
                Number(Minute(), 2, alternate, out);
                break;
            case 'n':
                out += '\n';
                break;
            case 'p':
                out += Hour() < 12 ? m_locale.am : m_locale.pm;
                break;
            case 'r':
                if (m_classic) {
                    Format("%I:%M:%S %p", out);
                } else {
                    Picture(m_locale.time, out);
                }
                break;
            case 'R':
                Format("%H:%M", out);
                break;
            case 'S':
                Number(Second(), 2, alternate, out);
                break;
            case 't':
                out += '\t';
                break;
            case 'T':
                Format("%H:%M:%S", out);
                break;
            case 'u':
                Number(WeekDay() == 0 ? 7 : WeekDay(), 1, alternate, out);
                break;
            case 'U':
                Number((YearDay() + 7 - WeekDay()) / 7, 2, alternate, out);
                break;
            case 'w':
                Number(WeekDay(), 1, alternate, out);
                break;
            case 'W':
                Number((YearDay() + 7 - (WeekDay() + 6) % 7) / 7, 2, alternate, out);
                break;
            case 'y':
                Number(Year() % 100, 2, alternate, out);
                break;
            case 'Y':
                Number(Year(), 1, alternate, out);
                break;
            case 'z': {
                // East of Greenwich is positive here, the opposite of the zone's bias.
                const int offset = -static_cast<int>(m_zone.biasMinutes);
                char text[32];
                std::snprintf(text, sizeof text, "%c%02d%02d", offset < 0 ? '-' : '+',
                              std::abs(offset) / 60, std::abs(offset) % 60);
                out += text;
                break;
            }
            case 'Z':
                out += m_time.tm_isdst > 0 ? m_zone.daylightName : m_zone.standardName;
                break;
            case '%':
                out += '%';
                break;
            default:
                m_valid = false;
        }
    }

    const std::tm& m_time;
    const sim::LocaleInfo& m_locale;
    bool m_classic;
    const sim::TimeZoneFacts& m_zone;
    bool m_valid = true;
};

}  // namespace

std::size_t strftime(char* buffer, std::size_t size, const char* format, const std::tm* time) {
    if (buffer == nullptr || size == 0 || format == nullptr || time == nullptr) {
        return 0;
    }
    sim::Machine& machine = sim::Desktop::Current().machine();
    const sim::LocaleInfo* locale = machine.runtimeLocale().TimeLocale();
    TimeFormatter formatter(*time, locale != nullptr ? *locale : sim::ClassicLocale(),
                            locale == nullptr, machine.facts().timeZone);
    std::string text;
    // What does not fit, like a format the runtime refuses, leaves an empty buffer and 0.
    if (!formatter.Format(format, text) || text.size() + 1 > size) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return text.size();
}

}  // namespace zr
