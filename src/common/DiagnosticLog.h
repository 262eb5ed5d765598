// The diagnostic log: a text file per day in the temporary folder that every part of the
// program appends lines to. Each line opens, appends to and closes the file, so several runs on
// one day share it; a line that cannot be written is dropped without a word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zr {

enum class LogStamp {
    None,     // the text as it is
    UtcTime,  // "%H:%M:%S" in Coordinated Universal Time and a blank before the text
};

class DiagnosticLog {
public:
    // The log's path for a run starting now: "<temporary folder>\ASB_<day><month><year>.log"
    // with the local date (the folder part is empty when the machine reports none).
    static std::string PathForToday();

    // A log's text as its lines, without their line ends (a last unended line included).
    static std::vector<std::string> SplitLines(std::string_view text);

    explicit DiagnosticLog(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }

    // Appends the text as one line: its own line breaks are written as "\r" and "\n", so that
    // no text (a page's, an address) can start a line that looks stamped by the program.
    void Write(std::string_view text, LogStamp stamp) const;
    // Appends the program's own text of several lines as it is, followed by a line end: only
    // for fixed texts filled with the machine's facts, never with what a page or a server sent.
    void WriteLines(std::string_view text, LogStamp stamp) const;

    // The run's opening lines: a blank line, a rule, the start time (UTC and local, with the
    // time zone) and the log's path.
    void WriteStartBanner() const;

private:
    std::string m_path;
};

}  // namespace zr
