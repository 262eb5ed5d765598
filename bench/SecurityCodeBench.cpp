// The security code is computed for every navigation to the launch host that gets the extra
// headers, so both forms sit on the navigation path.
#include <benchmark/benchmark.h>

#include "RawHmac.h"
#include "app/ASBApp.h"
#include "app/LaunchKeys.h"
#include "browser/SecurityCode.h"
#include "platform/sim/Desktop.h"

namespace {

zr::SecurityCodeInputs TypicalInputs() {
    return zr::SecurityCodeInputsForUrl(
        "https://exam.example.org/assessment/question.aspx?id=1234&section=7", "11.0.19041.1",
        "Ardentis Zeruru version ASWindows/1.0.0.0 Mozilla/4.0 (compatible; MSIE 7.0; Windows NT "
        "10.0; Win64; x64; Trident/7.0)",
        "07:03:2026:09:30");
}

void KeyedSecurityCode(benchmark::State& state) {
    zr::sim::Desktop desktop;
    const zr::SecurityCodeInputs inputs = TypicalInputs();
    const std::string key(zr::CASBApp::kBuiltInHmacKey);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zr::ComputeSecurityCode(inputs, zr::CALG_SHA_256, key));
    }
}
BENCHMARK(KeyedSecurityCode);

void SaltedSecurityCode(benchmark::State& state) {
    zr::sim::Desktop desktop;
    const zr::SecurityCodeInputs inputs = TypicalInputs();
    const std::string key(zr::CASBApp::kBuiltInHmacKey);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zr::ComputeSecurityCode(inputs, 0, key));
    }
}
BENCHMARK(SaltedSecurityCode);

void RawHmacOfSecurityCode(benchmark::State& state) {
    zr::bench::TimeRawHmacSha256(state, zr::SecurityCodeMessage(TypicalInputs()),
                                 std::string(zr::CASBApp::kBuiltInHmacKey));
}
BENCHMARK(RawHmacOfSecurityCode);

}  // namespace
