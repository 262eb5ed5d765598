// Every subsystem writes to the diagnostic log, which opens, appends to and closes its file for
// each line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "common/DiagnosticLog.h"
#include "common/TimeFormat.h"
#include "platform/sim/Desktop.h"

namespace {

constexpr const char* kLine =
    "Navigating to: https://exam.example.org/assessment/question.aspx?id=1234";

void DiagnosticLogLine(benchmark::State& state) {
    zr::sim::Desktop desktop;
    const zr::DiagnosticLog log(zr::DiagnosticLog::PathForToday());
    for (auto _ : state) {
        log.Write(kLine, zr::LogStamp::UtcTime);
    }
}
BENCHMARK(DiagnosticLogLine);

// The floor of a log line: the same stamped line opened for appending, written and closed with
// the C library (one open, one write, one close), in the real file the simulated desktop keeps
// the log in.
void RawAppendLine(benchmark::State& state) {
    zr::sim::Desktop desktop;
    const zr::DiagnosticLog log(zr::DiagnosticLog::PathForToday());
    log.Write("", zr::LogStamp::None);  // the file and its folders exist, as for the log
    const std::string real = desktop.machine().files().RealPath(log.path()).string();
    const std::string line = zr::FormatUtcTime("%H:%M:%S") + " " + kLine + "\r\n";
    for (auto _ : state) {
        std::FILE* file = std::fopen(real.c_str(), "ab");
        benchmark::DoNotOptimize(std::fwrite(line.data(), 1, line.size(), file));
        std::fclose(file);
    }
}
BENCHMARK(RawAppendLine);

}  // namespace
