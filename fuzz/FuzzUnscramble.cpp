// Unscrambling any escaped text, and scrambling any text back and forth.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lockdown/Scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string plain;
    const int length = zr::UnscrambleText(text, zr::kBlacklistKey, plain);
    if (length >= 0 && static_cast<std::size_t>(length) != plain.size()) {
        std::abort();
    }
    std::string scrambled;
    if (zr::ScrambleText(text, zr::kBlacklistKey, scrambled) > 0) {
        std::string back;
        zr::UnscrambleText(scrambled, zr::kBlacklistKey, back);
        if (back != text) {
            std::abort();
        }
    }
    return 0;
}
