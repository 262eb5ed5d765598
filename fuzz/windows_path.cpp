// Windows paths reach the file functions from launch arguments and configuration.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Types.h"
#include "platform/sim/WindowsPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zr::sim::ParsedPath parsed =
        zr::sim::ParseWindowsPath(text, "C:\\Users\\candidate\\Downloads\\");
    if (parsed.error == zr::ERROR_SUCCESS) {
        // A parsed path is its own canonical form.
        const zr::sim::ParsedPath again = zr::sim::ParseWindowsPath(parsed.path.Text(), "C:\\");
        if (again.error != zr::ERROR_SUCCESS || again.path.Key() != parsed.path.Key()) {
            __builtin_trap();
        }
    }
    return 0;
}
