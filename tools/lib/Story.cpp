#include "lib/Story.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

#include "lib/Transcript.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::tools {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kSecondsPerDay = std::int64_t{24} * 60 * 60;

// Events that happen in the same second are told in this order: what the candidate did first,
// then what the browser wrote, what the screen showed and what the browser changed.
enum class Rank { Candidate, Log, Box, Change, Look };

struct Event {
    std::int64_t timeMs;
    Rank rank;
    std::string text;
};

std::string Clock(std::int64_t timeMs) {
    const std::int64_t seconds = std::max<std::int64_t>(timeMs, 0) / kMsPerSecond;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// The first sentence of a box's text, on one line.
std::string FirstSentence(const std::string& text) {
    std::string line;
    for (const char character : text) {
        if (character == '\r') {
            continue;
        }
        line += character == '\n' ? ' ' : character;
        if (character == '.' && line.size() > 20) {
            break;
        }
    }
    return line;
}

std::string AnswerWord(INT_PTR answer) {
    switch (answer) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        default:
            return std::to_string(answer);
    }
}

void AddBoxes(const Transcript& transcript, std::vector<Event>& events) {
    const auto warning = resources::FindString(resources::IDS_STARTUP_WARNING);
    for (const sim::ShownBox& box : transcript.boxes) {
        const bool isWarning = warning && box.text.find(*warning) != std::string::npos;
        std::string text = isWarning ? "The warning box" : "A box \"" + box.caption + "\"";
        text += " says \"" + FirstSentence(box.text) + "\"; the candidate answers " +
                AnswerWord(box.answer) + (box.expected ? "" : " (nobody expected this box)");
        events.push_back({box.timeMs, Rank::Box, text});
    }
}

// The address without the loopback server's part: the page's path.
std::string PageOf(const std::string& url) {
    constexpr std::string_view kLoopback = "http://127.0.0.1:";
    if (url.starts_with(kLoopback)) {
        const std::size_t path = url.find('/', kLoopback.size());
        return path == std::string::npos ? "/" : url.substr(path);
    }
    return url;
}

// The value of `key='...'` in a pop-up's or frame's option text.
std::string OptionValue(const std::string& options, const std::string& key) {
    const std::size_t at = options.find(key + "='");
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + key.size() + 2;
    const std::size_t end = options.find('\'', start);
    return options.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A stamped log line ("09:30:04 text") in words; empty for a line the story leaves out.
std::string LogLineInWords(const std::string& text) {
    const auto after = [&text](std::string_view prefix) { return text.substr(prefix.size()); };
    if (text.starts_with("Navigating to: ")) {
        return "The browser goes to " + PageOf(after("Navigating to: "));
    }
    if (text.starts_with("Opening pop-up ")) {
        return "The page opens a pop-up with " + OptionValue(text, "href");
    }
    if (text.starts_with("Opening frame ")) {
        return "The page opens the frame \"" + OptionValue(text, "title") + "\" with " +
               OptionValue(text, "href");
    }
    if (text.starts_with("Protocol launch: ") || text.starts_with("Mime type launch: ")) {
        return "The browser starts from " + text.substr(text.find(": ") + 2);
    }
    if (text.starts_with("Exit ")) {
        return "The browser ends (" + after("Exit ") + ")";
    }
    // The start banner's facts (versions, the log's own path, the local start time) are the
    // transcript's to tell.
    constexpr std::string_view kBanner[] = {"User-Agent", "IE version", "OS version", "Version ",
                                            "Start "};
    for (const std::string_view banner : kBanner) {
        if (text.starts_with(banner)) {
            return "";
        }
    }
    if (text.size() > 2 && text[1] == ':' && text[2] == '\\') {
        return "";
    }
    return "Log: " + text;
}

// Seconds since midnight of a log stamp "HH:MM:SS"; none for an unstamped line.
std::optional<std::int64_t> StampSeconds(const std::string& line) {
    if (line.size() < 9 || line[2] != ':' || line[5] != ':' || line[8] != ' ') {
        return std::nullopt;
    }
    std::int64_t seconds = 0;
    for (const std::size_t at : {0U, 3U, 6U}) {
        const char high = line[at];
        const char low = line[at + 1];
        if (high < '0' || high > '9' || low < '0' || low > '9') {
            return std::nullopt;
        }
        seconds = seconds * 60 + (high - '0') * 10 + (low - '0');
    }
    return seconds;
}

void AddLog(const Transcript& transcript, std::vector<Event>& events) {
    const std::int64_t startSecond = (transcript.startUnixMs / kMsPerSecond) % kSecondsPerDay;
    for (const std::string& line : transcript.logLines) {
        const std::optional<std::int64_t> stamp = StampSeconds(line);
        if (!stamp) {
            continue;
        }
        const std::string words = LogLineInWords(line.substr(9));
        if (words.empty()) {
            continue;
        }
        const std::int64_t seconds = (*stamp - startSecond + kSecondsPerDay) % kSecondsPerDay;
        events.push_back({seconds * kMsPerSecond, Rank::Log, words});
    }
}

// A window's name as the story says it: "the taskbar", but a title as it is.
std::string TargetWords(const sim::JournalEntry& entry) {
    if (entry.targetName.empty()) {
        return entry.target;
    }
    return entry.targetName.front() == '"' ? entry.targetName : "the " + entry.targetName;
}

// One change of the machine in words: "hides" the taskbar, "shows" it " again".
struct Change {
    std::string verb;
    std::string object;
    std::string suffix;
};

// Hiding and showing windows, the keyboard filter, the policy value, processes ended; none for
// the changes the story leaves to the transcript (windows it cannot name, the browser's own
// boxes and controls coming and going).
std::optional<Change> ChangeInWords(const sim::JournalEntry& entry) {
    const std::string target = TargetWords(entry);
    const bool named = !entry.targetName.empty() && !entry.targetName.starts_with("box ");
    if (entry.call.starts_with("SetWindowsHookEx")) {
        return Change{"installs", "its keyboard filter", ""};
    }
    if (entry.call == "UnhookWindowsHookEx") {
        return Change{"removes", "its keyboard filter", ""};
    }
    if (entry.call == "TerminateProcess") {
        return Change{"ends", target, ""};
    }
    if (entry.call.starts_with("RegSetValue") || entry.call.starts_with("RegDeleteValue")) {
        return Change{"sets", target, " to " + (entry.after.empty() ? "(none)" : entry.after)};
    }
    const bool placement = entry.call == "ShowWindow" || entry.call == "SetWindowPlacement" ||
                           entry.call == "SetWindowPos";
    const bool hiddenBefore = entry.before.find("hidden") != std::string::npos;
    const bool hiddenAfter = entry.after.find("hidden") != std::string::npos;
    if (placement && named && hiddenAfter && !hiddenBefore) {
        return Change{"hides", target, ""};
    }
    if (placement && named && hiddenBefore && !hiddenAfter) {
        return Change{"shows", target, ""};
    }
    return std::nullopt;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

// The changes of one second told together, each kind once with everything it touched: "The
// browser hides the taskbar and \"Inbox - Mail\"; installs its keyboard filter".
void AddChanges(const Transcript& transcript, std::vector<Event>& events) {
    struct Told {
        std::string verb;
        std::string suffix;
        std::vector<std::string> objects;
    };
    std::int64_t second = -1;
    std::vector<Told> told;
    const auto flush = [&] {
        std::string text;
        for (const Told& kind : told) {
            text += (text.empty() ? "The browser " : "; ") + kind.verb + " " +
                    Listed(kind.objects) + kind.suffix;
        }
        if (!text.empty()) {
            events.push_back({second * kMsPerSecond, Rank::Change, text});
        }
        told.clear();
    };
    for (const sim::JournalEntry& entry : transcript.journal) {
        const std::optional<Change> change = ChangeInWords(entry);
        if (!change) {
            continue;
        }
        if (entry.timeMs / kMsPerSecond != second) {
            flush();
            second = entry.timeMs / kMsPerSecond;
        }
        auto kind = std::find_if(told.begin(), told.end(), [&change](const Told& known) {
            return known.verb == change->verb && known.suffix == change->suffix;
        });
        if (kind == told.end()) {
            told.push_back({change->verb, change->suffix, {}});
            kind = told.end() - 1;
        }
        if (std::find(kind->objects.begin(), kind->objects.end(), change->object) ==
            kind->objects.end()) {
            kind->objects.push_back(change->object);
        }
    }
    flush();
}

}  // namespace

std::string FormatStory(const Transcript& transcript, const std::vector<std::string>& pictures) {
    std::vector<Event> events;
    for (const CandidateStep& step : transcript.candidate) {
        if (step.what == "looks at the screen") {
            continue;  // told with the look itself
        }
        std::string text = "The candidate " + step.what;
        if (step.tellsFront && !step.inFront.empty()) {
            text += "; then in front: " + step.inFront;
        }
        events.push_back({step.timeMs, Rank::Candidate, text});
    }
    AddBoxes(transcript, events);
    AddLog(transcript, events);
    AddChanges(transcript, events);
    for (std::size_t i = 0; i < transcript.windows.size(); ++i) {
        const WindowObservation& look = transcript.windows[i];
        std::string text = "Look: " + look.label + " (";
        for (std::size_t w = 0; w < look.windows.size(); ++w) {
            text += (w == 0 ? "" : ", ") + look.windows[w].name;
        }
        text += look.windows.empty() ? "no window of the browser)" : ")";
        if (i < pictures.size()) {
            text += " -> " + pictures[i];
        }
        events.push_back({look.timeMs, Rank::Look, text});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& left, const Event& right) {
        const std::int64_t leftSecond = left.timeMs / kMsPerSecond;
        const std::int64_t rightSecond = right.timeMs / kMsPerSecond;
        if (leftSecond != rightSecond) {
            return leftSecond < rightSecond;
        }
        return left.rank < right.rank;
    });
    std::ostringstream out;
    for (const Event& event : events) {
        out << Clock(event.timeMs) << "  " << event.text << "\n";
    }
    out << "Exit code " << transcript.exitCode << "\n";
    return out.str();
}

}  // namespace zr::tools
