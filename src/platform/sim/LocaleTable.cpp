#include "platform/sim/LocaleTable.h"

#include <iterator>

#include "platform/sim/CaseFolding.h"

namespace zr::sim {
namespace {

constexpr std::array<std::string_view, 7> kEnglishDays = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kEnglishAbbreviatedDays = {"Sun", "Mon", "Tue", "Wed",
                                                                     "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kEnglishAbbreviatedMonths = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr LocaleInfo kLocales[] = {
    {0x0409, "en-US", "English", "United States", "ENU", "M/d/yyyy", "dddd, MMMM d, yyyy",
     "h:mm:ss tt", "AM", "PM", kEnglishDays, kEnglishAbbreviatedDays, kEnglishMonths,
     kEnglishAbbreviatedMonths},
    {0x0809, "en-GB", "English", "United Kingdom", "ENG", "dd/MM/yyyy", "dd MMMM yyyy", "HH:mm:ss",
     "AM", "PM", kEnglishDays, kEnglishAbbreviatedDays, kEnglishMonths, kEnglishAbbreviatedMonths},
    {0x0407,
     "de-DE",
     "German",
     "Germany",
     "DEU",
     "dd.MM.yyyy",
     "dddd, d. MMMM yyyy",
     "HH:mm:ss",
     "",
     "",
     {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
     {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
     {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli", "August", "September",
      "Oktober", "November", "Dezember"},
     {"Jan", "Feb", "M\xE4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"}},
};

constexpr LocaleInfo kClassic = {0x007F,
                                 "",
                                 "",
                                 "",
                                 "",
                                 "MM/dd/yy",
                                 "dddd, MMMM dd, yyyy",
                                 "HH:mm:ss",
                                 "AM",
                                 "PM",
                                 kEnglishDays,
                                 kEnglishAbbreviatedDays,
                                 kEnglishMonths,
                                 kEnglishAbbreviatedMonths};

}  // namespace

const LocaleInfo* FindLocale(LCID lcid) {
    for (const LocaleInfo& locale : kLocales) {
        if (locale.lcid == lcid) {
            return &locale;
        }
    }
    return nullptr;
}

const LocaleInfo* FindLocale(std::string_view runtimeName) {
    const std::size_t underscore = runtimeName.find('_');
    const std::string_view language = runtimeName.substr(0, underscore);
    const std::string_view country = underscore == std::string_view::npos
                                         ? std::string_view()
                                         : runtimeName.substr(underscore + 1);
    for (const LocaleInfo& locale : kLocales) {
        if (EqualsIgnoringCase(runtimeName, locale.tag) ||
            (EqualsIgnoringCase(language, locale.language) &&
             (country.empty() || EqualsIgnoringCase(country, locale.country)))) {
            return &locale;
        }
    }
    return nullptr;
}

const LocaleInfo& ClassicLocale() {
    return kClassic;
}

}  // namespace zr::sim
