// A scenario file as zeruru-sim reads it: any text either parses or is refused with a
// ScenarioError; nothing else may escape and nothing may read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const zr::tools::Scenario scenario = zr::tools::ParseScenario(text);
        (void)scenario;
    } catch (const zr::tools::ScenarioError&) {
        // Refused with a reason: what the runner prints.
    }
    return 0;
}
