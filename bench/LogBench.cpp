// Every subsystem writes to the diagnostic log, which opens, appends to and closes its file for
// each line.
#include <benchmark/benchmark.h>

#include "common/DiagnosticLog.h"
#include "platform/sim/Desktop.h"

namespace {

void DiagnosticLogLine(benchmark::State& state) {
    zr::sim::Desktop desktop;
    const zr::DiagnosticLog log(zr::DiagnosticLog::PathForToday());
    for (auto _ : state) {
        log.Write("Navigating to: https://exam.example.org/assessment/question.aspx?id=1234",
                  zr::LogStamp::UtcTime);
    }
}
BENCHMARK(DiagnosticLogLine);

}  // namespace
