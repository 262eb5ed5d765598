// The extra request headers as text: which lines are appended, in which order, what counts as
// already present, which server gets them, and the two forms of the User-Agent suffix and of
// the security code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "browser/RequestHeaders.h"
#include "browser/SecurityCode.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

constexpr const char* kUrl = "http://exam.test/tests/item.htm?id=4";
constexpr const char* kTime = "07:03:2026:09:30";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "a line without its CR LF: " << text;
    return lines;
}

class RequestHeadersTest : public DesktopTest {
protected:
    RequestHeadersTest() {
        context.launchHost = "EXAM.test";
        context.engineVersion = "11.0";
        context.fileVersion = "5.8.1.4";
        context.defaultUserAgent = "Mozilla/4.0 (compatible)";
        context.securityCodeMode = CALG_SHA_256;
        context.hmacKey = "Pq7#vRt2!Lw9xZ^bN4m&Hc8sYd";
    }
    RequestHeaderContext context;
};

TEST_F(RequestHeadersTest, AllFiveLinesInOrderForTheLaunchServerInAnyLetterCase) {
    std::string headers;
    const RequestHeaderResult result = AppendRequestHeaders(headers, kUrl, context, kTime);

    EXPECT_TRUE(result.appended);
    const std::vector<std::string> lines = Lines(headers);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              "User-Agent: Ardentis Zeruru version ASWindows/5.8.1.4 Mozilla/4.0 "
              "(compatible)");
    EXPECT_EQ(lines[1], "MSIE-Version: 11.0");
    EXPECT_EQ(lines[2], std::string("Request-Time: ") + kTime);
    EXPECT_EQ(lines[3], "Content-Type: application/x-www-form-urlencoded");
    // Keyed over engine version, object, suffix, server and time.
    const std::string message = std::string("11.0") + "/tests/item.htm?id=4" +
                                "Ardentis Zeruru version ASWindows/5.8.1.4 Mozilla/4.0 "
                                "(compatible)" +
                                "exam.test" + kTime;
    EXPECT_EQ(lines[4], "ASB-SecurityCode: " + KeyedSecurityCode(message, context.hmacKey));
}

TEST_F(RequestHeadersTest, ALaunchFileSessionNamesTheEngineVersionInTheSuffix) {
    context.fromLaunchFile = true;
    EXPECT_EQ(UserAgentSuffix(context), "Ardentis Zeruru version 5.8.1.4; MSIE 11.0");
}

TEST_F(RequestHeadersTest, HeadersAlreadyPresentInAnyCaseAreNotRepeated) {
    std::string headers = "user-AGENT: page's own\r\nReferer: x\r\n";
    EXPECT_TRUE(AppendRequestHeaders(headers, kUrl, context, kTime).appended);
    const std::vector<std::string> lines = Lines(headers);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "user-AGENT: page's own");
    EXPECT_THAT(lines[2], HasSubstr("MSIE-Version"));

    // Once all five are there nothing more is added.
    std::string complete = headers;
    EXPECT_FALSE(AppendRequestHeaders(complete, kUrl, context, kTime).appended);
    EXPECT_EQ(complete, headers);
}

TEST_F(RequestHeadersTest, AnotherMediaTypeStillGetsTheFormLine) {
    std::string headers = "Content-Type: multipart/form-data; boundary=x\r\n";
    AppendRequestHeaders(headers, kUrl, context, kTime);
    EXPECT_THAT(Lines(headers),
                ::testing::Contains("Content-Type: application/x-www-form-urlencoded"));
}

TEST_F(RequestHeadersTest, OnlyTheLaunchServerGetsThemNeverAUrlThatDoesNotSplit) {
    std::string other;
    EXPECT_FALSE(AppendRequestHeaders(other, "http://elsewhere.test/", context, kTime).appended);
    EXPECT_TRUE(other.empty());

    // A control byte makes a URL unsplittable, yet the engine still goes to the host it names.
    for (const char* unsplittable :
         {"not a url", "http://elsewhere.test/a\tb", "http://exam.test/a\tb", "http:exam.test"}) {
        std::string headers = "Referer: x\r\n";
        EXPECT_FALSE(AppendRequestHeaders(headers, unsplittable, context, kTime).appended)
            << unsplittable;
        EXPECT_EQ(headers, "Referer: x\r\n");
    }

    // Without a launch host (the start URL did not split) nothing gets them.
    context.launchHost.clear();
    std::string headers;
    EXPECT_FALSE(AppendRequestHeaders(headers, "file:///C:/x.htm", context, kTime).appended);
    EXPECT_FALSE(AppendRequestHeaders(headers, kUrl, context, kTime).appended);
}

TEST_F(RequestHeadersTest, WithoutAnEngineUserAgentTheSuffixEndsInTheVersion) {
    context.defaultUserAgent.clear();
    EXPECT_EQ(UserAgentSuffix(context), "Ardentis Zeruru version ASWindows/5.8.1.4");
    std::string headers;
    AppendRequestHeaders(headers, kUrl, context, kTime);
    const std::vector<std::string> lines = Lines(headers);
    ASSERT_EQ(lines.size(), 5u);
    // No trailing blank that the wire would drop: the code covers the value as sent.
    EXPECT_EQ(lines[0], "User-Agent: Ardentis Zeruru version ASWindows/5.8.1.4");
    const std::string message = std::string("11.0") + "/tests/item.htm?id=4" +
                                "Ardentis Zeruru version ASWindows/5.8.1.4" + "exam.test" + kTime;
    EXPECT_EQ(lines[4], "ASB-SecurityCode: " + KeyedSecurityCode(message, context.hmacKey));
}

TEST_F(RequestHeadersTest, TheSaltedFormIsTwoDifferentDigitsAroundThirtyTwoHexDigits) {
    context.securityCodeMode = 0;
    std::string headers;
    AppendRequestHeaders(headers, kUrl, context, kTime);
    const std::string code = Lines(headers).at(4).substr(std::string("ASB-SecurityCode: ").size());
    ASSERT_THAT(code, MatchesRegex("[0-9][0-9A-F]{32}[0-9]"));
    EXPECT_NE(code.front(), code.back());
}

TEST_F(RequestHeadersTest, AKeyedCodeThatCannotBeComputedIsLeftOutAndSaysWhy) {
    desktop().machine().facts().cryptoContextFailure = 5;
    std::string headers;
    const RequestHeaderResult result = AppendRequestHeaders(headers, kUrl, context, kTime);
    EXPECT_TRUE(result.appended);
    EXPECT_EQ(Lines(headers).size(), 4u);
    EXPECT_THAT(result.securityCodeFailure, HasSubstr("CryptAcquireContext() failed"));
}

TEST_F(RequestHeadersTest, TheRequestTimeIsTheCurrentUtcMinute) {
    EXPECT_EQ(CurrentRequestTime(), kTime);
}

}  // namespace
}  // namespace zr::test
