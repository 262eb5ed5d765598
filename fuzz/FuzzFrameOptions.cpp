// The frame option text a page hands to SB_OpenFrame, over any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bridge/FrameOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr zr::ScreenSize kScreen{1366, 768};
    const zr::FrameOptions options =
        zr::ParseFrameOptions(text, zr::DefaultFrameOptions(kScreen), kScreen);
    // Title and address are pieces of the text with commas and single quotes replaced; the
    // sizes stay in 32 bits; the position is one of the four edges.
    constexpr long kLeast = -2147483647L - 1;
    constexpr long kGreatest = 2147483647L;
    for (const long value : {options.width, options.height}) {
        if (value < kLeast || value > kGreatest) {
            std::abort();
        }
    }
    if (options.title.find_first_of(",'") != std::string::npos ||
        options.href.find_first_of(",'") != std::string::npos ||
        options.href.size() > text.size()) {
        std::abort();
    }
    const int position = static_cast<int>(options.position);
    if (position < 0 || position > 3) {
        std::abort();
    }
    return 0;
}
