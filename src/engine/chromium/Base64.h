// Base64 (RFC 4648, with padding), as the DevTools protocol carries bytes: post bodies, the
// answers the host fulfils requests with, screenshots and printed pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zr::engine::chromium {

std::string EncodeBase64(std::string_view bytes);
// The bytes, or nothing when the text is not base64 (blanks and line breaks are skipped).
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace zr::engine::chromium
