/*
 * Checks one request the way the assessment server does. ParseHeaderBlock turns raw header text
 * into a map that ignores letter case, keeps every Content-Type value in a list of its own, and
 * records the first other name that repeats. VerifyRequest then runs its checks in a fixed order
 * and returns the first failure as text: no repeated header, all five required names present, the
 * form content type, the request time's shape, the security code, and last the time's age.
 * RecomputeCode picks the keyed or salted form from the received code's shape, so a browser may
 * send either form.
 */
#include "lib/RequestVerifier.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/ASBApp.h"
#include "app/LaunchKeys.h"
#include "browser/RequestTime.h"
#include "browser/SecurityCode.h"
#include "framework/TextTrim.h"

namespace zr::tools {
namespace {

constexpr std::string_view kUserAgent = "User-Agent";
constexpr std::string_view kEngineVersion = "MSIE-Version";
constexpr std::string_view kRequestTime = "Request-Time";
constexpr std::string_view kContentType = "Content-Type";
constexpr std::string_view kSecurityCode = "ASB-SecurityCode";
constexpr std::array<std::string_view, 5> kRequiredHeaders = {
    kUserAgent, kEngineVersion, kRequestTime, kContentType, kSecurityCode};
constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

constexpr std::size_t kKeyedCodeLength = 64;
// One digit, 32 upper-case hexadecimal digits and a second digit: 1 + 32 + 1.
constexpr std::size_t kSaltedCodeLength = 34;

char LowerCase(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because three-iterator std::equal reads as many characters of b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerCase(x) == LowerCase(y);
           });
}

bool IsUpperHexadecimal(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The code recomputed in the form the received code has, or a reason it has neither form.
std::optional<std::string> RecomputeCode(const std::string& received,
                                         const SecurityCodeInputs& inputs, std::string& expected) {
    const std::string message = SecurityCodeMessage(inputs);
    // The shape alone picks the form: 64 lower-case hexadecimal digits match neither branch and
    // get the error below.
    if (received.size() == kKeyedCodeLength && IsUpperHexadecimal(received)) {
        expected = KeyedSecurityCode(message, std::string(CASBApp::kBuiltInHmacKey));
        return std::nullopt;
    }
    if (received.size() == kSaltedCodeLength && IsDigit(received.front()) &&
        IsDigit(received.back()) && received.front() != received.back() &&
        IsUpperHexadecimal(std::string_view(received).substr(1, 32))) {
        expected = SaltedSecurityCode(message, {received.front() - '0', received.back() - '0'});
        return std::nullopt;
    }
    return "the security code has neither form (64 upper-case hexadecimal digits, or a digit, "
           "32 upper-case hexadecimal digits and a different digit)";
}

}  // namespace

// Compares after folding case, so the map treats "content-type" and "Content-Type" as one key and
// keeps whichever spelling came first.
bool HeaderNameLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerCase(x) < LowerCase(y); });
}

HeaderBlock ParseHeaderBlock(std::string_view text) {
    HeaderBlock block;
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        const std::string_view line = text.substr(0, lineEnd);
        // A last line without a line feed is taken whole, which ends the loop.
        text = lineEnd == std::string_view::npos ? std::string_view{} : text.substr(lineEnd + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        std::string name(Trim(line.substr(0, colon)));
        std::string value(Trim(line.substr(colon + 1)));
        const bool contentType = EqualsIgnoringCase(name, kContentType);
        if (contentType) {
            block.contentTypes.push_back(value);
        }
        // emplace keeps the first value. A repeated Content-Type is allowed. Otherwise only the
        // first repeat is recorded: "Accept" twice, then "Cookie" twice, gives "Accept", spelled
        // as it came the second time.
        if (!block.headers.emplace(name, std::move(value)).second && !contentType &&
            !block.duplicate) {
            block.duplicate = std::move(name);
        }
    }
    return block;
}

bool CarriesExamOnlyHeader(const HeaderBlock& block) {
    return block.headers.contains(std::string(kEngineVersion)) ||
           block.headers.contains(std::string(kRequestTime)) ||
           block.headers.contains(std::string(kSecurityCode));
}

std::optional<std::string> VerifyRequest(std::string_view url, const HeaderBlock& block,
                                         const VerifyOptions& options) {
    // The order of these checks decides which reason a request with several faults gets.
    if (block.duplicate) {
        return "the " + *block.duplicate + " header comes twice";
    }
    for (const std::string_view name : kRequiredHeaders) {
        if (!block.headers.contains(std::string(name))) {
            return "the " + std::string(name) + " header is missing";
        }
    }
    // This cannot throw: the loop above has already checked that every required name is present.
    const auto header = [&](std::string_view name) -> const std::string& {
        return block.headers.at(std::string(name));
    };
    // One matching value is enough, so a multipart post carrying its own type besides the form
    // line passes. The whole value is compared, so any parameter after the type fails the check.
    if (std::none_of(
            block.contentTypes.begin(), block.contentTypes.end(),
            [](const std::string& type) { return EqualsIgnoringCase(type, kFormContentType); })) {
        return "the Content-Type header is not " + std::string(kFormContentType);
    }
    const std::optional<std::int64_t> requestTime = ParseRequestTime(header(kRequestTime));
    if (!requestTime) {
        return "the Request-Time header is not a UTC time written dd:mm:yyyy:HH:MM";
    }

    // The raw Request-Time text goes into the code, not the parsed number.
    const SecurityCodeInputs inputs = SecurityCodeInputsForUrl(
        url, header(kEngineVersion), header(kUserAgent), header(kRequestTime));
    std::string expected;
    if (std::optional<std::string> reason =
            RecomputeCode(header(kSecurityCode), inputs, expected)) {
        return reason;
    }
    // An exact comparison, letter case included.
    if (expected != header(kSecurityCode)) {
        return "the security code does not match the URL and the other headers";
    }

    // The request time is cut to its minute, so a fresh one lies up to 59 seconds back.
    const std::int64_t window = static_cast<std::int64_t>(options.maxAgeMinutes) * 60;
    // With maxAgeMinutes 5 the window is 300 seconds. A request time of 10:00 passes until
    // 10:05:59, where now minus the request time is 359; at 10:06:00 the difference is 360 and the
    // request is refused.
    if (options.now - *requestTime > window + 59) {
        return "the request time is more than " + std::to_string(options.maxAgeMinutes) +
               " minutes old";
    }
    // The 59-second allowance applies only to the past, because cutting to the minute only moves
    // the time back.
    if (*requestTime - options.now > window) {
        return "the request time lies more than " + std::to_string(options.maxAgeMinutes) +
               " minutes ahead";
    }
    return std::nullopt;
}

}  // namespace zr::tools
