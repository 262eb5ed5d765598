// zeruru-sim: runs a scenario (docs/scenarios.md) on the simulated desktop and prints its
// transcript (or the session's story); the exit code is the browser's.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lib/EngineChoice.h"
#include "lib/Scenario.h"
#include "lib/ScenarioRunner.h"
#include "lib/Story.h"
#include "lib/Transcript.h"
#ifdef ZR_HAVE_CAIRO
#include "pictures/DesktopPictures.h"
#endif

namespace {

// Exit code for a bad command line, an unreadable or invalid scenario, an unavailable engine, a
// missing cairo build for --pictures, or a transcript file that could not be written.
constexpr int kExitUsage = 2;

int Usage() {
    std::cerr << "usage: zeruru-sim [--json | --story] [--engine=sim|chromium] [--launch ARG]\n"
                 "                  [--start-now] [--transcript FILE]... [--pictures DIR]\n"
                 "                  <scenario.json>\n";
    return kExitUsage;
}

// json and story exclude each other, --transcript may be repeated, and path is the single scenario
// file named.
struct Options {
    bool json = false;
    bool story = false;
    bool startNow = false;
    zr::tools::EngineKind engineKind = zr::tools::EngineKind::Sim;
    std::optional<std::string> launch;
    std::vector<std::string> transcripts;
    std::optional<std::string> picturesFolder;
    std::string path;
};

// Reads the command line; false when it is not understood.
bool ReadOptions(int argc, char** argv, Options& options) {
    // Flags may come in any order. Example: "--transcript" as the last argument fails, because
    // next finds no value.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the following argument as the option's value and moves i past it.
        const auto next = [&](std::string& value) {
            if (i + 1 >= argc) {
                return false;
            }
            value = argv[++i];
            return true;
        };
        std::string value;
        if (argument == "--json") {
            options.json = true;
        } else if (argument == "--story") {
            options.story = true;
        } else if (argument == "--start-now") {
            options.startNow = true;
        } else if (argument == "--launch") {
            if (!next(value)) {
                return false;
            }
            options.launch = value;
        } else if (argument == "--transcript") {
            if (!next(value)) {
                return false;
            }
            options.transcripts.push_back(value);
        } else if (argument == "--pictures") {
            if (!next(value)) {
                return false;
            }
            options.picturesFolder = value;
        } else if (zr::tools::IsEngineOption(argument)) {
            // An argument taken as the engine option that names no known engine fails the whole
            // command line.
            const auto chosen = zr::tools::ParseEngineOption(argument);
            if (!chosen) {
                return false;
            }
            options.engineKind = *chosen;
        } else if (options.path.empty() && !argument.starts_with("--")) {
            options.path = argument;
        } else {
            return false;
        }
    }
    // The command line is refused without a scenario path, or with both --json and --story.
    return !options.path.empty() && !(options.json && options.story);
}

// The current UTC time to the second: a session against an outside server, which checks each
// request's time against its own clock, runs on the real date.
zr::SYSTEMTIME NowUtc() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // Read at once, before anything else could call gmtime.
    const std::tm parts = *std::gmtime(&now);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted. tm_wday already counts
    // Sunday as 0, and milliseconds are left at 0.
    return zr::SYSTEMTIME{
        static_cast<zr::WORD>(parts.tm_year + 1900), static_cast<zr::WORD>(parts.tm_mon + 1),
        static_cast<zr::WORD>(parts.tm_wday),        static_cast<zr::WORD>(parts.tm_mday),
        static_cast<zr::WORD>(parts.tm_hour),        static_cast<zr::WORD>(parts.tm_min),
        static_cast<zr::WORD>(parts.tm_sec),         0};
}

// The output is indented by two spaces, and non-ASCII text is kept as it is rather than escaped.
std::string JsonText(const zr::tools::Transcript& transcript) {
    // The log is the program's single-byte text: what is not UTF-8 is replaced.
    return zr::tools::TranscriptToJson(transcript)
               .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
           "\n";
}

std::string TranscriptText(const zr::tools::Scenario& scenario,
                           const zr::tools::Transcript& transcript) {
    std::string text;
    // The heading line appears only when the scenario has a description.
    if (!scenario.description.empty()) {
        text = "== Scenario: " + scenario.description + "\n";
    }
    return text + zr::tools::FormatTranscript(transcript);
}

bool WriteTranscripts(const Options& options, const zr::tools::Scenario& scenario,
                      const zr::tools::Transcript& transcript) {
    for (const std::string& path : options.transcripts) {
        // Opened in binary so line ends are written as they are. A path ending in ".json" gets the
        // JSON form, and every other path gets the text form.
        std::ofstream file(path, std::ios::binary);
        file << (path.ends_with(".json") ? JsonText(transcript)
                                         : TranscriptText(scenario, transcript));
        // Checked after writing, so a file that could not be opened fails too. The first failure
        // stops the loop, and later files are not written.
        if (!file) {
            std::cerr << "zeruru-sim: cannot write " << path << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        return Usage();
    }
#ifndef ZR_HAVE_CAIRO
    if (options.picturesFolder) {
        std::cerr << "zeruru-sim: --pictures needs cairo, and this zeruru-sim was built without "
                     "it (install libcairo2-dev and build again)\n";
        return kExitUsage;
    }
#endif
    // The scenario file is read before the engine is checked, so a missing file is reported first.
    std::ifstream file(options.path, std::ios::binary);
    if (!file) {
        std::cerr << "zeruru-sim: cannot read " << options.path << "\n";
        return kExitUsage;
    }
    if (const std::string reason = zr::tools::EngineUnavailableReason(options.engineKind);
        !reason.empty()) {
        std::cerr << "zeruru-sim: " << reason << "\n";
        return kExitUsage;
    }
    std::ostringstream text;
    text << file.rdbuf();
    zr::tools::Scenario scenario;
    try {
        scenario = zr::tools::ParseScenario(text.str());
        // Site folders are resolved against the folder that holds the scenario file.
        zr::tools::LoadSiteFolders(scenario, std::filesystem::path(options.path).parent_path());
    } catch (const zr::tools::ScenarioError& error) {
        std::cerr << "zeruru-sim: " << options.path << ": " << error.what() << "\n";
        return kExitUsage;
    }
    if (options.startNow) {
        // Replaces the scenario's own start time with the real one.
        scenario.startUtc = NowUtc();
    }
    zr::tools::RunOptions runOptions;
    runOptions.launch = options.launch;
    runOptions.story = options.story;
#ifdef ZR_HAVE_CAIRO
    // Lives until main returns, so the callback's reference stays valid through RunScenario.
    std::unique_ptr<zr::tools::DesktopPictures> pictures;
    if (options.picturesFolder) {
        pictures = std::make_unique<zr::tools::DesktopPictures>(*options.picturesFolder);
        // Each look the run reports is painted and written at once, in the order the run reports
        // them.
        runOptions.onLook = [&pictures](const zr::tools::ScreenLook& look) {
            pictures->Take(look);
        };
    }
#endif
    const zr::tools::Transcript transcript =
        zr::tools::RunScenario(scenario, options.engineKind, runOptions);
    // Failures go to stderr so that stdout holds only the chosen output.
    for (const zr::sim::Failure& failure : transcript.failures) {
        std::cerr << "zeruru-sim: FAILED: " << failure.text << "\n";
    }
    // Stays empty when no pictures were taken, so the story names no files.
    std::vector<std::string> pictureFiles;
#ifdef ZR_HAVE_CAIRO
    if (pictures) {
        pictureFiles = pictures->files();
        for (const std::string& failure : pictures->failures()) {
            std::cerr << "zeruru-sim: " << failure << "\n";
        }
    }
#endif
    // ReadOptions has already refused --json together with --story, so exactly one of these three
    // branches applies.
    if (options.json) {
        std::cout << JsonText(transcript);
    } else if (options.story) {
        std::cout << zr::tools::FormatStory(transcript, pictureFiles);
    } else {
        std::cout << TranscriptText(scenario, transcript);
    }
    // Flushed before the possible _Exit, which ends the process without flushing stdout.
    std::cout.flush();
    const bool written = WriteTranscripts(options, scenario, transcript);
    if (transcript.stopped) {
        // The program was stopped where it stood, as a process ended from outside: its objects
        // are left as they were, and the exit's leak check would only list them (and, under the
        // sanitizers, end the process before the transcript is written out).
        std::_Exit(transcript.exitCode);
    }
    // A transcript that could not be written turns the run's exit code into the usage code. A
    // stopped run has already exited above with its own code, whatever the writes did.
    return written ? transcript.exitCode : kExitUsage;
}
