// The locales this machine knows: their identifiers, English names, the C runtime's names for
// them, and how they write dates and times (pictures as Windows gives them, e.g. "M/d/yyyy").
#pragma once

#include <array>
#include <string_view>

#include "platform/Types.h"

namespace zr::sim {

struct LocaleInfo {
    LCID lcid;
    std::string_view tag;                  // "en-US"
    std::string_view language;             // English name of the language, "English"
    std::string_view country;              // English name of the country, "United States"
    std::string_view abbreviatedLanguage;  // "ENU"
    std::string_view shortDate;            // "M/d/yyyy"
    std::string_view longDate;             // "dddd, MMMM d, yyyy"
    std::string_view time;                 // "h:mm:ss tt"
    std::string_view am;
    std::string_view pm;
    std::array<std::string_view, 7> days;  // from Sunday
    std::array<std::string_view, 7> abbreviatedDays;
    std::array<std::string_view, 12> months;
    std::array<std::string_view, 12> abbreviatedMonths;
};

const LocaleInfo* FindLocale(LCID lcid);
// By the C runtime's name: "English_United States", "english" (its first country), "en-US".
const LocaleInfo* FindLocale(std::string_view runtimeName);
// The "C" locale's names for days, months and the half of the day.
const LocaleInfo& ClassicLocale();

}  // namespace zr::sim
