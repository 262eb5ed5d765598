// A launch file's content (one attempt) and a launch file's path, as the browser reads them; an
// accepted start URL must be an http or https URL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/LaunchRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    if (const auto decision = zr::DecideLaunchFileContent(content)) {
        const auto* request = std::get_if<zr::LaunchRequest>(&*decision);
        if (request != nullptr &&
            (!request->fromLaunchFile || !zr::IsStartUrl(request->targetUrl))) {
            std::abort();
        }
    }
    (void)zr::CheckLaunchFilePath(content);
    return 0;
}
