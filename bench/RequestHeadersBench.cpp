// Every top-level navigation to the launch server builds the extra request headers, security
// code included, twice: once to decide on the re-issue and once more when it comes back.
#include <benchmark/benchmark.h>

#include "RawHmac.h"
#include "app/ASBApp.h"
#include "browser/RequestHeaders.h"
#include "browser/SecurityCode.h"
#include "platform/Crypt.h"
#include "platform/sim/Desktop.h"

namespace {

zr::RequestHeaderContext TypicalContext(zr::DWORD securityCodeMode) {
    zr::RequestHeaderContext context;
    context.launchHost = "exam.example.org";
    context.engineVersion = "11.0.19041.1";
    context.fileVersion = "5.8.1.4";
    context.defaultUserAgent =
        "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 10.0; Win64; x64; Trident/7.0)";
    context.securityCodeMode = securityCodeMode;
    context.hmacKey = std::string(zr::CASBApp::kBuiltInHmacKey);
    return context;
}

constexpr const char* kUrl = "https://exam.example.org/assessment/question.aspx?id=1234&section=7";

void BuildRequestHeaders(benchmark::State& state) {
    zr::sim::Desktop desktop;
    const zr::RequestHeaderContext context = TypicalContext(static_cast<zr::DWORD>(state.range(0)));
    for (auto _ : state) {
        std::string headers = "Referer: https://exam.example.org/assessment/start.aspx\r\n";
        benchmark::DoNotOptimize(
            zr::AppendRequestHeaders(headers, kUrl, context, "07:03:2026:09:30"));
        benchmark::DoNotOptimize(headers);
    }
}
BENCHMARK(BuildRequestHeaders)->Arg(zr::CALG_SHA_256)->Arg(0);

// The second pass finds all five and appends nothing.
void CheckCompleteRequestHeaders(benchmark::State& state) {
    zr::sim::Desktop desktop;
    const zr::RequestHeaderContext context = TypicalContext(zr::CALG_SHA_256);
    std::string complete;
    zr::AppendRequestHeaders(complete, kUrl, context, "07:03:2026:09:30");
    for (auto _ : state) {
        std::string headers = complete;
        benchmark::DoNotOptimize(
            zr::AppendRequestHeaders(headers, kUrl, context, "07:03:2026:09:30"));
    }
}
BENCHMARK(CheckCompleteRequestHeaders);

// The bytes the keyed code of BuildRequestHeaders hashes.
void RawHmacOfRequestHeaders(benchmark::State& state) {
    zr::sim::Desktop desktop;
    const zr::RequestHeaderContext context = TypicalContext(zr::CALG_SHA_256);
    const zr::SecurityCodeInputs inputs = zr::SecurityCodeInputsForUrl(
        kUrl, context.engineVersion, zr::UserAgentSuffix(context), "07:03:2026:09:30");
    zr::bench::TimeRawHmacSha256(state, zr::SecurityCodeMessage(inputs), context.hmacKey);
}
BENCHMARK(RawHmacOfRequestHeaders);

}  // namespace
