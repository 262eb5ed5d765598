#include "browser/RequestHeaders.h"

#include "browser/Hash.h"
#include "browser/RequestTime.h"
#include "browser/SecurityCode.h"
#include "common/ResourceString.h"
#include "common/TextCase.h"
#include "common/TimeFormat.h"
#include "framework/UrlParser.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

// A header's search key: its string-table text without trailing blanks, upper-cased.
std::string SearchKey(const std::string& text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return UpperCase(end == std::string::npos ? std::string() : text.substr(0, end + 1));
}

}  // namespace

std::string UserAgentSuffix(const RequestHeaderContext& context) {
    // Joined rather than formatted: this runs for every navigation to the launch host.
    if (context.fromLaunchFile) {
        return LoadResourceString(resources::IDS_VERSION_PREFIX) + context.fileVersion + "; MSIE " +
               context.engineVersion;
    }
    std::string own = LoadResourceString(resources::IDS_USER_AGENT_PREFIX) + context.fileVersion;
    // Without an engine user agent there is no blank: HTTP drops a trailing one, and the server
    // could not recompute the code over the value it receives.
    if (context.defaultUserAgent.empty()) {
        return own;
    }
    return own + " " + context.defaultUserAgent;
}

std::string CurrentRequestTime() {
    return FormatUtcTime(kRequestTimeFormat);
}

RequestHeaderResult AppendRequestHeaders(std::string& headers, std::string_view url,
                                         const RequestHeaderContext& context,
                                         std::string_view requestTime) {
    RequestHeaderResult result;
    DWORD serviceType = 0;
    std::string server;
    std::string object;
    INTERNET_PORT port = 0;
    // Only the launch host's server gets them; a URL the splitter rejects names no server, and
    // the engine may still reach some other one with it.
    if (!AfxParseURL(url, serviceType, server, object, port) || context.launchHost.empty() ||
        CompareIgnoringCase(server, context.launchHost) != 0) {
        return result;
    }
    const std::string suffix = UserAgentSuffix(context);
    // Every test searches what came in, not the text as it grows.
    const std::string incoming = UpperCase(headers);
    const auto missing = [&incoming](const std::string& text) {
        return incoming.find(SearchKey(text)) == std::string::npos;
    };
    // A header's name and value, and the line end.
    const auto append = [&headers, &result](std::string_view name, std::string_view value) {
        headers += name;
        headers += value;
        headers += "\r\n";
        result.appended = true;
    };

    const std::string userAgent = LoadResourceString(resources::IDS_USER_AGENT_HEADER);
    if (missing(userAgent)) {
        append(userAgent, suffix);
    }
    const std::string engineVersion = LoadResourceString(resources::IDS_ENGINE_VERSION_HEADER);
    if (missing(engineVersion)) {
        append(engineVersion, context.engineVersion);
    }
    const std::string time = LoadResourceString(resources::IDS_REQUEST_TIME_HEADER);
    if (missing(time)) {
        append(time, requestTime);
    }
    // The whole line is the key: a multipart post still gets the form type line.
    const std::string contentType = LoadResourceString(resources::IDS_FORM_CONTENT_TYPE_HEADER);
    if (missing(contentType)) {
        append(contentType, {});
    }
    const std::string securityCode = LoadResourceString(resources::IDS_SECURITY_CODE_HEADER);
    if (missing(securityCode)) {
        SecurityCodeInputs inputs{context.engineVersion, object, suffix, server,
                                  std::string(requestTime)};
        try {
            const std::string code =
                ComputeSecurityCode(inputs, context.securityCodeMode, context.hmacKey);
            append(securityCode, code);
        } catch (const AR::CHashException& failure) {
            result.securityCodeFailure = failure.what();
        }
    }
    return result;
}

}  // namespace zr
