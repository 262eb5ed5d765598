// The stored next-check date ("Upgrade Check Date" in the registry or "AS.ini"), over any bytes:
// a date it reads is a real one, and written again as the short date it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/COleDateTime.h"
#include "platform/Kernel.h"
#include "platform/Runtime.h"
#include "platform/sim/Desktop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zr::sim::Desktop desktop;  // the locale's date order comes from the platform
    static const char* const locale = zr::setlocale(zr::CRT_LC_TIME, "English_United States");
    const std::string text(reinterpret_cast<const char*>(data), size);
    zr::COleDateTime date;
    if (!date.ParseDateTime(text.c_str(), zr::VAR_DATEVALUEONLY, zr::LOCALE_USER_DEFAULT)) {
        return 0;
    }
    zr::COleDateTime again;
    if (locale == nullptr || date.GetStatus() != zr::COleDateTime::valid ||
        !again.ParseDateTime(date.Format("%x").c_str(), zr::VAR_DATEVALUEONLY,
                             zr::LOCALE_USER_DEFAULT) ||
        !(again == date)) {
        std::abort();
    }
    return 0;
}
