/*
 * Reads the example scenarios from the source tree named by ZR_SOURCE_DIR and turns transcripts
 * and the simulated machine's log files into forms the tests can compare. Log lines lose their
 * "HH:MM:SS " stamps, or get times, loopback ports, launch links and a script error's wording
 * masked, so two runs or two engines can be compared line by line; FindEntry walks the journal
 * from a given index.
 */
#include "tools/ScenarioFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/DiagnosticLog.h"

namespace zr::tools {

std::string ScenarioFile(const std::string& name) {
    const char* sourceDir = std::getenv("ZR_SOURCE_DIR");
    // A missing variable fails the test but the read goes on from the working directory; a file
    // that cannot be opened yields empty text rather than an exception.
    EXPECT_NE(sourceDir, nullptr);
    std::ifstream file(std::string(sourceDir != nullptr ? sourceDir : ".") + "/scenarios/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Scenario ScenarioWithFolders(const std::string& name) {
    Scenario scenario = ParseScenario(ScenarioFile(name));
    const char* sourceDir = std::getenv("ZR_SOURCE_DIR");
    // The scenario's site folders are resolved against the same scenarios directory the file came
    // from.
    LoadSiteFolders(scenario,
                    std::filesystem::path(sourceDir != nullptr ? sourceDir : ".") / "scenarios");
    return scenario;
}

std::vector<std::string> LogFileLines(sim::Desktop& desktop, const std::string& path) {
    const std::string text = desktop.machine().files().ReadContent(path).value_or("");
    std::vector<std::string> lines = DiagnosticLog::SplitLines(text);
    for (std::string& line : lines) {
        // A stamp is nine characters with colons at 2 and 5; "09:30:00 Navigating to: x" becomes
        // "Navigating to: x", while a line of nine characters or fewer is left whole.
        if (line.size() > 9 && line[2] == ':' && line[5] == ':') {
            line.erase(0, 9);
        }
    }
    return lines;
}

std::vector<std::string> ComparableLog(const Transcript& transcript) {
    static const std::regex time(R"(\d\d:\d\d:\d\d(\.\d+)?)");
    static const std::regex port(R"(127\.0\.0\.1:\d+)");
    static const std::regex link(R"(url=[A-Za-z0-9+/=_-]+)");  // the launch link holds the port
    static const std::regex scriptError(R"(error: .* (http://\S+ line \d+)$)");
    std::vector<std::string> lines;
    for (const std::string& line : transcript.logLines) {
        std::string comparable = std::regex_replace(line, time, "<time>");
        comparable = std::regex_replace(comparable, port, "127.0.0.1:<port>");
        comparable = std::regex_replace(comparable, link, "url=<link>");
        comparable = std::regex_replace(comparable, scriptError, "error: <the engine's words> $1");
        lines.push_back(comparable);
    }
    return lines;
}

bool HasLine(const Transcript& transcript, const std::string& prefix) {
    for (const std::string& line : transcript.logLines) {
        // Stamped lines begin with "HH:MM:SS ".
        const std::string text = line.size() > 9 && line[2] == ':' ? line.substr(9) : line;
        if (text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

std::size_t FindEntry(const Transcript& transcript, std::size_t from, const std::string& call,
                      const std::string& target, const std::string& after) {
    // Callers test the result against the journal's size, which means no match.
    for (std::size_t i = from; i < transcript.journal.size(); ++i) {
        const sim::JournalEntry& entry = transcript.journal[i];
        if ((call.empty() || entry.call == call) &&
            entry.target.find(target) != std::string::npos &&
            (after.empty() || entry.after == after)) {
            return i;
        }
    }
    return transcript.journal.size();
}

}  // namespace zr::tools
