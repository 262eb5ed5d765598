#include "bridge/UpgradeAnswer.h"

#include <algorithm>
#include <limits>

#include "framework/UrlParser.h"

namespace zr {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi: blanks, an optional sign, then digits; the value saturates at the int's range.
std::int32_t LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), kLargest + 1);
    }
    if (negative) {
        return static_cast<std::int32_t>(-value);
    }
    return static_cast<std::int32_t>(std::min(value, kLargest));
}

}  // namespace

UpgradeAnswer ParseUpgradeAnswer(std::string_view answer) {
    constexpr std::string_view kUrl = "URL=";
    constexpr std::string_view kDelay = "DELAY=";
    UpgradeAnswer parsed;
    if (answer.find(kUrl) != std::string_view::npos) {
        const std::size_t end = answer.find('\r');
        const std::size_t stop = end == std::string_view::npos ? answer.size() : end;
        parsed.installerAddress = stop > kUrl.size()
                                      ? std::string(answer.substr(kUrl.size(), stop - kUrl.size()))
                                      : std::string();
    }
    if (const std::size_t delay = answer.find(kDelay); delay != std::string_view::npos) {
        parsed.delay = LeadingNumber(answer.substr(delay + kDelay.size()));
    }
    return parsed;
}

bool SplitWebAddress(std::string_view address, WebAddress& split) {
    DWORD service = 0;
    split = WebAddress{};
    if (!AfxParseURL(address, service, split.server, split.object, split.port) ||
        (service != AFX_INET_SERVICE_HTTP && service != AFX_INET_SERVICE_HTTPS) ||
        split.server.empty()) {
        return false;
    }
    split.secure = service == AFX_INET_SERVICE_HTTPS;
    return true;
}

std::optional<COleDateTime> NextCheckDate(const COleDateTime& now, std::int32_t delay) {
    if (delay < 0 || now.GetStatus() != COleDateTime::valid) {
        return std::nullopt;
    }
    const COleDateTime next = now + COleDateTimeSpan(delay, 0, 0, 0);
    return next.GetStatus() == COleDateTime::valid ? next : COleDateTime::GetLatest();
}

}  // namespace zr
