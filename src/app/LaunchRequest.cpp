#include "app/LaunchRequest.h"

#include <algorithm>
#include <map>

#include "app/KeyValuePairs.h"
#include "app/LaunchDecoder.h"
#include "common/FormatText.h"
#include "common/ResourceString.h"
#include "framework/TextTrim.h"
#include "framework/UrlParser.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr std::size_t kOptionDigitCount = 3;
constexpr int kEncipheredFlag = 1;

// An option digit's value; a non-digit, or a digit missing from short text, counts as 0.
int OptionDigit(std::string_view text, std::size_t position) {
    if (position >= text.size() || text[position] < '0' || text[position] > '9') {
        return 0;
    }
    return text[position] - '0';
}

// The three option digits, then the payload: the banner field and the start URL behind it.
LaunchRequest DecodeEncipheredLaunch(std::string_view optionsAndPayload) {
    const int keyIndex = OptionDigit(optionsAndPayload, 1);
    const int enciphered = OptionDigit(optionsAndPayload, 2);
    const std::string_view payload =
        optionsAndPayload.substr(std::min(kOptionDigitCount, optionsAndPayload.size()));

    std::string text;
    if (enciphered == kEncipheredFlag) {
        text = CLaunchDecoder().Decode(payload, keyIndex);
    }
    LaunchRequest request;
    std::string_view banner = std::string_view(text).substr(0, kBannerFieldLength);
    banner = banner.substr(0, banner.find('\0'));  // a text ends at its first zero byte
    request.bannerText = std::string(TrimRight(banner));
    if (text.size() > kBannerFieldLength) {
        request.targetUrl = text.substr(kBannerFieldLength);
    }
    request.securityCodeMode = kSaltedSecurityCodeMode;
    return request;
}

LaunchRefusal BoxRefusal(std::string detail, std::string reason) {
    return {LaunchRefusal::Notice::Box, std::move(detail), std::move(reason)};
}

enum class AboutForm { Accepted, Split };

// The last check of both launches: the start URL must be an http or https address. The protocol
// launch lets a text beginning with "about" through (it asks for the About box); the launch file
// does not.
LaunchDecision AcceptIfStartUrl(LaunchRequest request, AboutForm about) {
    if ((about == AboutForm::Accepted && request.targetUrl.starts_with("about")) ||
        IsStartUrl(request.targetUrl)) {
        return request;
    }
    std::string reason = request.targetUrl.empty() ? "the launch carries no start URL"
                                                   : "the start URL is not an http or https URL";
    return BoxRefusal(std::move(request.targetUrl), std::move(reason));
}

LaunchDecision DecideUrlForm(std::string_view pairsText) {
    std::map<std::string, std::string> pairs;
    const int count = ParseKeyValuePairs(pairs, pairsText, '&');
    if (count != 2) {
        return LaunchRefusal{
            LaunchRefusal::Notice::Silent,
            {},
            "the \"url\" form needs exactly two pairs, it has " + std::to_string(count)};
    }
    const std::string& value = pairs["url"];
    LaunchRequest request;
    request.securityCodeMode = kKeyedSecurityCodeMode;
    if (!DecodeBase64Url(value, request.targetUrl)) {
        return BoxRefusal(value, "the \"url\" value is not base64url");
    }
    return AcceptIfStartUrl(std::move(request), AboutForm::Accepted);
}

}  // namespace

LaunchDecision DecideProtocolLaunch(std::string_view argument) {
    std::string_view rest = argument;
    if (const std::size_t prefix = argument.find(kLaunchProtocolPrefix);
        prefix != std::string_view::npos) {
        rest = argument.substr(prefix + kLaunchProtocolPrefix.size());
    }
    if (rest.starts_with("about")) {
        return LaunchRequest{std::string(rest), {}, kKeyedSecurityCodeMode, false};
    }
    if (const std::size_t url = rest.find("url"); url != std::string_view::npos) {
        return DecideUrlForm(rest.substr(url));
    }
    return AcceptIfStartUrl(DecodeEncipheredLaunch(rest), AboutForm::Accepted);
}

bool IsStartUrl(std::string_view url) {
    DWORD serviceType = 0;
    std::string server;
    std::string object;
    INTERNET_PORT port = 0;
    return AfxParseURL(url, serviceType, server, object, port) &&
           (serviceType == AFX_INET_SERVICE_HTTP || serviceType == AFX_INET_SERVICE_HTTPS);
}

std::optional<LaunchRefusal> CheckLaunchFilePath(std::string_view path) {
    DWORD serviceType = 0;
    std::string server;
    std::string object;
    INTERNET_PORT port = 0;
    if (AfxParseURL(path, serviceType, server, object, port) &&
        (serviceType == AFX_INET_SERVICE_UNK || serviceType == AFX_INET_SERVICE_FILE)) {
        return std::nullopt;
    }
    return BoxRefusal(std::string(path), "the argument is neither a plain path nor a file URL");
}

std::optional<LaunchDecision> DecideLaunchFileContent(std::string_view content) {
    content = content.substr(0, content.find('\0'));
    const std::size_t marker = content.find("URL=");
    if (marker == std::string_view::npos) {
        return std::nullopt;
    }
    LaunchRequest request = DecodeEncipheredLaunch(content.substr(marker + 4));
    request.fromLaunchFile = true;
    return AcceptIfStartUrl(std::move(request), AboutForm::Split);
}

std::string RefusalBoxText(const LaunchRefusal& refusal) {
    return FormatText("%s\n%s", LoadResourceString(resources::IDS_LAUNCH_REFUSED).c_str(),
                      refusal.boxDetail.c_str());
}

}  // namespace zr
