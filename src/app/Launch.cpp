#include "app/Launch.h"

#include <array>
#include <exception>
#include <optional>
#include <string>

#include "app/ASBApp.h"
#include "app/LaunchRequest.h"
#include "common/FormatText.h"
#include "framework/AfxMessageBox.h"
#include "platform/Kernel.h"

namespace zr {
namespace {

// The waits after the first, second, third and fourth failed attempt at a launch file.
constexpr std::array<DWORD, 4> kLaunchFileWaits = {500, 500, 1000, 1500};

void ShowRefusal(const LaunchRefusal& refusal) {
    if (refusal.notice == LaunchRefusal::Notice::Box) {
        AfxMessageBox(RefusalBoxText(refusal).c_str(), MB_OK);
    }
}

void Apply(CASBApp& app, const LaunchRequest& request) {
    app.targetUrl = request.targetUrl;
    app.bannerText = request.bannerText;
    app.securityCodeMode = request.securityCodeMode;
    app.fromLaunchFile = request.fromLaunchFile;
}

// The whole file as the file system reports its length; empty when it cannot be opened or read
// (another program may still hold it open for writing).
std::optional<std::string> ReadLaunchFile(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<std::string> content;
    DWORD sizeHigh = 0;
    const DWORD size = GetFileSize(file, &sizeHigh);
    if (size != INVALID_FILE_SIZE && sizeHigh == 0 && size != 0) {
        std::string bytes(size, '\0');
        DWORD read = 0;
        if (ReadFile(file, bytes.data(), size, &read, nullptr) && read != 0) {
            bytes.resize(read);
            content = std::move(bytes);
        }
    }
    CloseHandle(file);
    return content;
}

// One attempt: the decision on the file's content, or nothing when the attempt failed.
std::optional<LaunchDecision> AttemptLaunchFile(const std::string& path) {
    try {
        if (const std::optional<std::string> content = ReadLaunchFile(path)) {
            return DecideLaunchFileContent(*content);
        }
    } catch (const std::exception&) {
        // A file too large to hold fails the attempt like an unreadable one.
    }
    return std::nullopt;
}

}  // namespace

bool ProtocolLaunch(CASBApp& app) {
    const std::string argument = app.targetUrl;
    const LaunchDecision decision = DecideProtocolLaunch(argument);
    if (const auto* refusal = std::get_if<LaunchRefusal>(&decision)) {
        ShowRefusal(*refusal);
        return false;
    }
    const auto& request = std::get<LaunchRequest>(decision);
    Apply(app, request);
    if (!request.targetUrl.starts_with("about")) {
        app.WriteLog(FormatText("Protocol launch: %s", argument.c_str()), LogStamp::UtcTime);
    }
    return true;
}

bool FileLaunch(CASBApp& app) {
    const std::string path = app.targetUrl;
    if (const std::optional<LaunchRefusal> refusal = CheckLaunchFilePath(path)) {
        ShowRefusal(*refusal);
        return false;
    }
    for (const DWORD wait : kLaunchFileWaits) {
        if (const std::optional<LaunchDecision> decision = AttemptLaunchFile(path)) {
            if (const auto* refusal = std::get_if<LaunchRefusal>(&*decision)) {
                ShowRefusal(*refusal);
                return false;
            }
            Apply(app, std::get<LaunchRequest>(*decision));
            app.WriteLog(FormatText("Mime type launch: %s", path.c_str()), LogStamp::UtcTime);
            app.fromLaunchFile = true;
            return true;
        }
        Sleep(wait);
    }
    return false;
}

}  // namespace zr
