// What a launch yields: the start URL and banner with the security-code mode, or a refusal.
// The pure decisions live here so that the browser's launches and the server's toolkit run the
// same code; reading the launch file, waiting between attempts, the message box and the log
// stay with the callers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Crypt.h"

namespace zr {

inline constexpr std::string_view kLaunchProtocolPrefix = "arsb:";
// The "about" and "url" forms sign requests with the keyed code; the enciphered forms with the
// salted digest.
inline constexpr DWORD kKeyedSecurityCodeMode = CALG_SHA_256;
inline constexpr DWORD kSaltedSecurityCodeMode = 0;
inline constexpr std::size_t kBannerFieldLength = 200;

struct LaunchRequest {
    std::string targetUrl;
    std::string bannerText;
    DWORD securityCodeMode = kSaltedSecurityCodeMode;
    bool fromLaunchFile = false;
};

struct LaunchRefusal {
    enum class Notice { Silent, Box };
    Notice notice = Notice::Box;
    std::string boxDetail;  // the box's second line: the offending URL or path
    std::string reason;     // why, in words, for the log and the toolkit
};

using LaunchDecision = std::variant<LaunchRequest, LaunchRefusal>;

// True for a URL a session may start on: one the URL splitter accepts, of the http or https
// scheme. Any other (javascript:, file:, a made-up one) would run or open something instead.
bool IsStartUrl(std::string_view url);

// The whole protocol launch for an argument beginning with "arsb:".
LaunchDecision DecideProtocolLaunch(std::string_view argument);

// The first step of a launch-file launch: the argument must be a plain path or a file
// reference. Empty when it is.
std::optional<LaunchRefusal> CheckLaunchFilePath(std::string_view path);

// One attempt at a launch file's content (its bytes as read). Empty when the attempt failed and
// may be retried: no byte, or no "URL=" before the first zero byte.
std::optional<LaunchDecision> DecideLaunchFileContent(std::string_view content);

// "%s\n%s": the refusal line of the string table and the refusal's detail.
std::string RefusalBoxText(const LaunchRefusal& refusal);

}  // namespace zr
