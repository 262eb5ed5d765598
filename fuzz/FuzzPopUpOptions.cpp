// The pop-up option text a page hands to SB_PopUp, over any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bridge/PopUpOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr zr::ScreenSize kScreen{1366, 768};
    const zr::PopUpOptions options =
        zr::ParsePopUpOptions(text, zr::DefaultPopUpOptions(kScreen), kScreen);
    // The address is a piece of the text, with commas turned into blanks; the sizes stay in the
    // 32 bits Windows keeps them in.
    constexpr long kLeast = -2147483647L - 1;
    constexpr long kGreatest = 2147483647L;
    for (const long value : {options.left, options.top, options.width, options.height}) {
        if (value < kLeast || value > kGreatest) {
            std::abort();
        }
    }
    if (options.href.size() > text.size() || options.href.find(',') != std::string::npos) {
        std::abort();
    }
    return 0;
}
