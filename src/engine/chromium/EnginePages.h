// The engine's own page, shown where a navigation failed without an answer the page could
// show: its address (which carries the status and the failed address) and its HTML, which the
// engine serves itself.
#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"

namespace zr::engine::chromium {

std::string ErrorPageAddress(LONG code, const std::string& url);
bool IsErrorPageAddress(std::string_view url);
std::string ErrorPageHtml(std::string_view address);

}  // namespace zr::engine::chromium
