#include "platform/sim/RuntimeLocale.h"

#include <algorithm>

#include "platform/sim/CaseFolding.h"

namespace zr::sim {
namespace {

constexpr std::string_view kCategoryNames[] = {"LC_ALL",      "LC_COLLATE", "LC_CTYPE",
                                               "LC_MONETARY", "LC_NUMERIC", "LC_TIME"};
constexpr std::string_view kAnsiCodePage = ".1252";

}  // namespace

RuntimeLocale::RuntimeLocale() {
    for (Current& current : m_categories) {
        current = {"C", nullptr};
    }
}

bool RuntimeLocale::SetOne(int category, std::string_view name, LCID userDefault) {
    if (EqualsIgnoringCase(name, "C")) {
        m_categories[category] = {"C", nullptr};
        return true;
    }
    const LocaleInfo* locale = nullptr;
    if (name.empty()) {
        locale = FindLocale(userDefault);
    } else {
        // Only the ANSI code page may be named; other code pages are not installed here.
        const std::size_t point = name.find('.');
        if (point != std::string_view::npos) {
            if (!EqualsIgnoringCase(name.substr(point), kAnsiCodePage)) {
                return false;
            }
            name = name.substr(0, point);
        }
        locale = FindLocale(name);
    }
    if (locale == nullptr) {
        return false;
    }
    // A name in the "en-US" form is kept in that form; every other in the runtime's long form.
    const bool tagForm = !name.empty() && EqualsIgnoringCase(name, locale->tag);
    const std::string runtimeName = tagForm ? std::string(locale->tag)
                                            : std::string(locale->language) + "_" +
                                                  std::string(locale->country) +
                                                  std::string(kAnsiCodePage);
    m_categories[category] = {runtimeName, locale};
    return true;
}

const char* RuntimeLocale::NameOf(int category) {
    if (category != CRT_LC_ALL) {
        return m_categories[category].name.c_str();
    }
    bool same = true;
    for (int each = CRT_LC_COLLATE; each <= CRT_LC_MAX; ++each) {
        same = same && m_categories[each].name == m_categories[CRT_LC_COLLATE].name;
    }
    if (same) {
        m_combined = m_categories[CRT_LC_COLLATE].name;
    } else {
        m_combined.clear();
        for (int each = CRT_LC_COLLATE; each <= CRT_LC_MAX; ++each) {
            m_combined += std::string(m_combined.empty() ? "" : ";") +
                          std::string(kCategoryNames[each]) + "=" + m_categories[each].name;
        }
    }
    return m_combined.c_str();
}

const char* RuntimeLocale::Set(int category, const char* locale, LCID userDefault) {
    if (category < CRT_LC_ALL || category > CRT_LC_MAX) {
        return nullptr;
    }
    std::lock_guard lock(m_mutex);
    if (locale == nullptr) {
        return NameOf(category);
    }
    if (category != CRT_LC_ALL) {
        return SetOne(category, locale, userDefault) ? NameOf(category) : nullptr;
    }
    // All categories at once: one name, or the combined form that the query answers.
    const std::array<Current, CRT_LC_MAX + 1> before = m_categories;
    const std::string_view text = locale;
    bool accepted = true;
    if (text.rfind("LC_", 0) == 0) {
        std::size_t start = 0;
        while (accepted && start < text.size()) {
            const std::size_t end = std::min(text.find(';', start), text.size());
            const std::string_view part = text.substr(start, end - start);
            const std::size_t equals = part.find('=');
            accepted = false;
            for (int each = CRT_LC_COLLATE; each <= CRT_LC_MAX && equals != std::string_view::npos;
                 ++each) {
                if (part.substr(0, equals) == kCategoryNames[each]) {
                    accepted = SetOne(each, part.substr(equals + 1), userDefault);
                }
            }
            start = end + 1;
        }
    } else {
        for (int each = CRT_LC_COLLATE; each <= CRT_LC_MAX && accepted; ++each) {
            accepted = SetOne(each, text, userDefault);
        }
    }
    if (!accepted) {
        m_categories = before;
        return nullptr;
    }
    return NameOf(CRT_LC_ALL);
}

const LocaleInfo* RuntimeLocale::TimeLocale() const {
    std::lock_guard lock(m_mutex);
    return m_categories[CRT_LC_TIME].info;
}

}  // namespace zr::sim
