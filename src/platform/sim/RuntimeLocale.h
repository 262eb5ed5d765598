// The C runtime's locale (setlocale) as the Microsoft runtime names and keeps it: one locale per
// category, named "English_United States.1252", "en-US" or "C", remembered per desktop.
#pragma once

#include <array>
#include <mutex>
#include <string>

#include "platform/Runtime.h"
#include "platform/sim/LocaleTable.h"

namespace zr::sim {

class RuntimeLocale {
public:
    RuntimeLocale();

    // setlocale: switches `category` (all of them for CRT_LC_ALL) to `locale` and answers the
    // name now in force; a null locale only asks. Null for an unknown category or name. The
    // empty name is the user's default locale, `userDefault`.
    const char* Set(int category, const char* locale, LCID userDefault);
    // The locale that formats times (strftime); null for "C".
    const LocaleInfo* TimeLocale() const;

private:
    struct Current {
        std::string name;
        const LocaleInfo* info;  // null for "C"
    };

    bool SetOne(int category, std::string_view name, LCID userDefault);
    const char* NameOf(int category);

    mutable std::mutex m_mutex;
    std::array<Current, CRT_LC_MAX + 1> m_categories;  // index 0 (all) unused
    std::string m_combined;
};

}  // namespace zr::sim
