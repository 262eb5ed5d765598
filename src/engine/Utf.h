// UTF-16 at the engine interface, UTF-8 inside the engines (parsers, script engines, the
// DevTools protocol).
#pragma once

#include <string>
#include <string_view>

namespace zr::engine {

// Lone surrogates are kept, encoded on their own, so that any UTF-16 text survives the trip.
std::string ToUtf8(std::u16string_view text);
// Four-byte sequences become surrogate pairs; malformed bytes become U+FFFD.
std::u16string FromUtf8(std::string_view text);
// Windows-1252 bytes as UTF-8 (for pages that declare that character set).
std::string Windows1252ToUtf8(std::string_view bytes);

}  // namespace zr::engine
