// The engine's own page for a navigation that failed. Its address is
// "res://zrsim.dll/neterror.htm?<status>#<the address that failed>", the status in decimal
// (HTTP status or the signed INET_E_ code).
#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"

namespace zr::engine::sim {

class Url;

inline constexpr std::string_view kEnginePageScheme = "res";

std::string ErrorPageUrl(std::string_view failedUrl, LONG statusCode);
std::string ErrorPageHtml(std::string_view failedUrl, LONG statusCode);
// The HTML of the engine page at `url` (a "res:" address).
std::string EnginePageHtml(const Url& url);

}  // namespace zr::engine::sim
