// The verify command's reading of a request's header block, and the verification over it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/RequestVerifier.h"
#include "platform/sim/Desktop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zr::sim::Desktop desktop;  // the keyed code acquires a crypto context
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zr::tools::HeaderBlock block = zr::tools::ParseHeaderBlock(text);
    zr::tools::VerifyOptions options;
    options.now = 1772875800;
    (void)zr::tools::VerifyRequest("https://exam.example/q?a=b", block, options);
    return 0;
}
