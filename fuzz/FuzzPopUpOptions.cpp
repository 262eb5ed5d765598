// The pop-up option text a page hands to SB_PopUp, over any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bridge/PopUpOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zr::PopUpOptions options = zr::ParsePopUpOptions(text, {1366, 768});
    // The address is a piece of the text, with commas turned into blanks.
    if (options.href.size() > text.size() || options.href.find(',') != std::string::npos) {
        std::abort();
    }
    return 0;
}
