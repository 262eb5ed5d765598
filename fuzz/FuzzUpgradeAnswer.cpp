// The upgrade endpoint's answer and the addresses in it, over any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bridge/UpgradeAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zr::UpgradeAnswer answer = zr::ParseUpgradeAnswer(text);
    // The address is a piece of the first line; the delay is there exactly when "DELAY=" is.
    if (answer.installerAddress.has_value() != (text.find("URL=") != std::string_view::npos) ||
        answer.delay.has_value() != (text.find("DELAY=") != std::string_view::npos)) {
        std::abort();
    }
    if (answer.installerAddress) {
        if (answer.installerAddress->find('\r') != std::string::npos ||
            (!answer.installerAddress->empty() &&
             text.substr(4, answer.installerAddress->size()) != *answer.installerAddress)) {
            std::abort();
        }
        zr::WebAddress address;
        if (zr::SplitWebAddress(*answer.installerAddress, address) &&
            (address.server.empty() || address.port == 0)) {
            std::abort();
        }
    }
    return 0;
}
