// Pair splitting with any separator (the first byte) over any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "app/KeyValuePairs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char separator = static_cast<char>(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::map<std::string, std::string> pairs;
    const int count = zr::ParseKeyValuePairs(pairs, text, separator);
    // Every pair consumes one "=", and the map holds no more keys than pairs were counted.
    if (count < 0 || pairs.size() > static_cast<std::size_t>(count) ||
        static_cast<std::size_t>(count) > text.size()) {
        std::abort();
    }
    return 0;
}
