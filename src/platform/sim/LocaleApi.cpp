// GetLocaleInfoA of the seam (kernel32) over the machine's locales.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/LocaleTable.h"
#include "platform/sim/Machine.h"

namespace zr {
namespace {

constexpr LCTYPE kNoUserOverride = 0x80000000;
constexpr LCTYPE kUseAnsiCodePage = 0x40000000;
constexpr LCID kLocaleNeutral = 0x0000;

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR buffer, int size) {
    if (size < 0 || (buffer == nullptr && size != 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const sim::MachineFacts& facts = sim::Desktop::Current().machine().facts();
    if (locale == LOCALE_USER_DEFAULT || locale == kLocaleNeutral) {
        locale = facts.userLocale;
    } else if (locale == LOCALE_SYSTEM_DEFAULT) {
        locale = facts.systemLocale;
    }
    const sim::LocaleInfo* info = sim::FindLocale(locale);
    if (info == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::string text;
    switch (type & ~(kNoUserOverride | kUseAnsiCodePage)) {
        case LOCALE_ILANGUAGE: {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%04x", info->lcid);
            text = digits;
            break;
        }
        case LOCALE_SABBREVLANGNAME:
            text = info->abbreviatedLanguage;
            break;
        case LOCALE_SENGLANGUAGE:
            text = info->language;
            break;
        case LOCALE_SENGCOUNTRY:
            text = info->country;
            break;
        case LOCALE_SSHORTDATE:
            text = info->shortDate;
            break;
        case LOCALE_SLONGDATE:
            text = info->longDate;
            break;
        case LOCALE_STIMEFORMAT:
            text = info->time;
            break;
        case LOCALE_SNAME:
            text = info->tag;
            break;
        default:
            return Fail(ERROR_INVALID_FLAGS);
    }
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) {
        return needed;
    }
    if (size < needed) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return needed;
}

}  // namespace zr
