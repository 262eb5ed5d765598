#include "common/DiagnosticLog.h"

#include <ctime>
#include <string>
#include <vector>

#include "common/FormatText.h"
#include "common/TimeFormat.h"
#include "platform/Kernel.h"
#include "platform/Runtime.h"
#include "platform/Text.h"

namespace zr {
namespace {

constexpr DWORD kTempPathRoom = 32000;
constexpr const char* kStampFormat = "%H:%M:%S";
constexpr const char* kLineEnd = "\r\n";

std::string TemporaryFolder() {
    std::vector<char> buffer(kTempPathRoom);
    const DWORD length = GetTempPathA(kTempPathRoom, buffer.data());
    if (length == 0 || length >= kTempPathRoom) {
        return {};
    }
    std::string folder(buffer.data(), length);
    // The usual trailing backslash goes; the file name brings its own.
    if (const auto last = folder.rfind('\\'); last != std::string::npos) {
        folder.resize(last);
    }
    return folder;
}

std::string TimeZoneName() {
    TIME_ZONE_INFORMATION zone{};
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) {
        return {};
    }
    std::u16string_view name(zone.StandardName, std::size(zone.StandardName));
    return WideToAnsi(name.substr(0, name.find(u'\0')));
}

// The text with each carriage return and line feed written as "\r" and "\n".
std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

std::string DiagnosticLog::PathForToday() {
    const std::int64_t now = _time64(nullptr);
    const std::tm* local = _localtime64(&now);
    const std::tm date = local != nullptr ? *local : std::tm{};
    return FormatText("%s\\ASB_%02d%02d%02d%s", TemporaryFolder().c_str(), date.tm_mday,
                      date.tm_mon + 1, date.tm_year + 1900 - 2000, ".log");
}

std::vector<std::string> DiagnosticLog::SplitLines(std::string_view text) {
    const std::string_view lineEnd = kLineEnd;
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(lineEnd);
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + lineEnd.size());
    }
    return lines;
}

void DiagnosticLog::Write(std::string_view text, LogStamp stamp) const {
    WriteLines(OneLine(text), stamp);
}

void DiagnosticLog::WriteLines(std::string_view text, LogStamp stamp) const {
    std::string line;
    if (stamp == LogStamp::UtcTime) {
        line = FormatUtcTime(kStampFormat);
        line += ' ';
    }
    line += text;
    line += kLineEnd;
    const HANDLE file =
        CreateFileA(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

void DiagnosticLog::WriteStartBanner() const {
    // The second stamp is read first, a moment before the one on the Start line.
    const std::string pathStamp = FormatUtcTime(kStampFormat);
    const std::string startStamp = FormatUtcTime(kStampFormat);
    const std::string localStart = FormatLocalTime(_time64(nullptr), "%c");
    const std::string banner =
        FormatText("\r\n----------------------------------------\r\n%s Start %s %s\r\n%s %s",
                   startStamp.c_str(), localStart.c_str(), TimeZoneName().c_str(),
                   pathStamp.c_str(), m_path.c_str());
    WriteLines(banner, LogStamp::None);
}

}  // namespace zr
