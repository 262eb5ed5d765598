// The protocol launch's decision on any argument text: it must end in a request or a refusal,
// and an accepted start URL must be an http or https URL (or ask for the About box).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "app/LaunchRequest.h"
#include "platform/sim/Desktop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zr::sim::Desktop desktop;  // base64 goes through the platform
    const std::string argument = "arsb:" + std::string(reinterpret_cast<const char*>(data), size);
    const zr::LaunchDecision decision = zr::DecideProtocolLaunch(argument);
    if (const auto* request = std::get_if<zr::LaunchRequest>(&decision)) {
        if (request->bannerText.size() > zr::kBannerFieldLength ||
            !(request->targetUrl.starts_with("about") || zr::IsStartUrl(request->targetUrl))) {
            std::abort();
        }
    }
    return 0;
}
