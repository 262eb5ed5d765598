// Text arrives from pages and files in UTF-8 and Windows-1252 and is converted at the seam.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/sim/Desktop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zr::sim::Desktop desktop;  // the conversions report errors through the desktop
    if (size == 0) {
        return 0;
    }
    const auto* text = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);
    for (const zr::UINT codePage : {zr::CP_UTF8, zr::CP_ACP}) {
        const int needed = zr::MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
        std::vector<char16_t> wide(static_cast<std::size_t>(needed) + 1);
        if (zr::MultiByteToWideChar(codePage, 0, text, length, wide.data(), needed) != needed) {
            __builtin_trap();
        }
        const int back =
            zr::WideCharToMultiByte(codePage, 0, wide.data(), needed, nullptr, 0, nullptr, nullptr);
        std::string narrow(static_cast<std::size_t>(back), '\0');
        zr::WideCharToMultiByte(codePage, 0, wide.data(), needed, narrow.data(), back, nullptr,
                                nullptr);
        // Windows-1252 text survives the round trip byte for byte.
        if (codePage == zr::CP_ACP && narrow != std::string(text, size)) {
            __builtin_trap();
        }
    }
    return 0;
}
