#include "app/LaunchRequest.h"

#include <gtest/gtest.h>

#include <string>

#include "app/EncipheredText.h"
#include "platform/sim/Desktop.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr {
namespace {

using testing::EncipheredText;
using testing::LaunchPayload;

class LaunchDecisionTest : public ::testing::Test {
protected:
    // The decision's alternative T, or a failure naming what came instead.
    template <typename T>
    static T Expect(const LaunchDecision& decision) {
        if (const auto* wanted = std::get_if<T>(&decision)) {
            return *wanted;
        }
        if (const auto* request = std::get_if<LaunchRequest>(&decision)) {
            ADD_FAILURE() << "accepted: " << request->targetUrl;
        } else {
            ADD_FAILURE() << "refused: " << std::get<LaunchRefusal>(decision).reason;
        }
        return {};
    }
    static LaunchRequest Accepted(const LaunchDecision& decision) {
        return Expect<LaunchRequest>(decision);
    }
    static LaunchRefusal Refused(const LaunchDecision& decision) {
        return Expect<LaunchRefusal>(decision);
    }

    static std::string Link(std::string_view banner, std::string_view url, int key = 0) {
        return "arsb:" + EncipheredText(LaunchPayload(banner, url), key);
    }

    sim::Desktop m_desktop;  // base64 runs through the platform
};

// --- the protocol launch's forms --------------------------------------------------------------

TEST_F(LaunchDecisionTest, AboutFormIsAcceptedWithoutDeciphering) {
    const LaunchRequest request = Accepted(DecideProtocolLaunch("arsb:about anything ###"));
    EXPECT_EQ(request.targetUrl, "about anything ###");
    EXPECT_EQ(request.securityCodeMode, 0x800Cu);
    EXPECT_TRUE(request.bannerText.empty());
    EXPECT_FALSE(request.fromLaunchFile);
}

TEST_F(LaunchDecisionTest, UrlFormNeedsExactlyTwoPairs) {
    // "https://exam.example/s?q=1" in base64url
    const std::string value = "aHR0cHM6Ly9leGFtLmV4YW1wbGUvcz9xPTE";
    const LaunchRequest request = Accepted(DecideProtocolLaunch("arsb:url=" + value + "&lang=en"));
    EXPECT_EQ(request.targetUrl, "https://exam.example/s?q=1");
    EXPECT_EQ(request.securityCodeMode, 0x800Cu);

    // The text before the first "url" is dropped; a repeated key still counts twice.
    EXPECT_EQ(Accepted(DecideProtocolLaunch("arsb:xyzurl=" + value + "&url=" + value)).targetUrl,
              "https://exam.example/s?q=1");

    for (const std::string& text : {"arsb:url=" + value, "arsb:url=" + value + "&a=1&b=2"}) {
        const LaunchRefusal refusal = Refused(DecideProtocolLaunch(text));
        EXPECT_EQ(refusal.notice, LaunchRefusal::Notice::Silent) << text;
    }
}

TEST_F(LaunchDecisionTest, UrlFormWithAValueThatDoesNotDecodeShowsTheBox) {
    const LaunchRefusal refusal = Refused(DecideProtocolLaunch("arsb:url=@@@@&v=1"));
    EXPECT_EQ(refusal.notice, LaunchRefusal::Notice::Box);
    EXPECT_EQ(refusal.boxDetail, "@@@@");

    // A value that decodes to something that is not a URL is refused with the decoded text.
    const LaunchRefusal notUrl = Refused(DecideProtocolLaunch("arsb:url=bm90IGEgdXJs&v=1"));
    EXPECT_EQ(notUrl.notice, LaunchRefusal::Notice::Box);
    EXPECT_EQ(notUrl.boxDetail, "not a url");
}

TEST_F(LaunchDecisionTest, EncipheredFormYieldsBannerAndUrl) {
    const LaunchRequest request =
        Accepted(DecideProtocolLaunch(Link("Final exam\t ", "https://exam.example/a?b=c", 7)));
    EXPECT_EQ(request.bannerText, "Final exam");
    EXPECT_EQ(request.targetUrl, "https://exam.example/a?b=c");
    EXPECT_EQ(request.securityCodeMode, 0u);
}

TEST_F(LaunchDecisionTest, BannerIsTheFirst200CharactersOnly) {
    const std::string banner(200, 'B');
    const LaunchRequest request = Accepted(
        DecideProtocolLaunch("arsb:" + EncipheredText(banner + "http://exam.example/", 1)));
    EXPECT_EQ(request.bannerText, banner);
    EXPECT_EQ(request.targetUrl, "http://exam.example/");
}

TEST_F(LaunchDecisionTest, RefusalsOfTheEncipheredFormCarryTheStartUrl) {
    struct Case {
        std::string argument;
        std::string boxDetail;
        const char* why;
    };
    const std::string payload = LaunchPayload("Banner", "http://exam.example/");
    const Case cases[] = {
        {"arsb:", "", "no option digits"},
        {"arsb:01", "", "two option digits"},
        {"arsb:" + EncipheredText("short banner", 0), "", "payload shorter than the banner field"},
        {"arsb:002" + EncipheredText(payload, 0).substr(3), "", "third digit is not 1"},
        {Link("Banner", "not a url"), "not a url", "start URL that does not split"},
    };
    for (const Case& c : cases) {
        const LaunchRefusal refusal = Refused(DecideProtocolLaunch(c.argument));
        EXPECT_EQ(refusal.notice, LaunchRefusal::Notice::Box) << c.why;
        EXPECT_EQ(refusal.boxDetail, c.boxDetail) << c.why;
    }
    // A non-digit option counts as 0: "x01" reads key 0 and enciphered.
    EXPECT_EQ(
        Accepted(DecideProtocolLaunch("arsb:x" + EncipheredText(payload, 0).substr(1))).targetUrl,
        "http://exam.example/");
}

TEST_F(LaunchDecisionTest, RefusalBoxHasTheRefusalLineAndTheDetail) {
    const LaunchRefusal refusal = Refused(DecideProtocolLaunch(Link("", "not a url")));
    const std::string refusalLine(*resources::FindString(resources::IDS_LAUNCH_REFUSED));
    EXPECT_EQ(RefusalBoxText(refusal), refusalLine + "\nnot a url");
}

TEST_F(LaunchDecisionTest, OnlyHttpAndHttpsStartUrlsAreAcceptedWhateverTheForm) {
    const std::string script = "javascript://x/%0aalert(1)";
    // "javascript://x/%0aalert(1)" in base64url
    const std::string scriptValue = "amF2YXNjcmlwdDovL3gvJTBhYWxlcnQoMSk";
    // A banner longer than its field pushes its tail in front of the URL.
    const std::string longBanner(210, 'B');
    for (const std::string& argument :
         {"arsb:url=" + scriptValue + "&v=1", Link("", script), Link("", "file:///C:/x.htm"),
          Link("", "ftp://exam.example/"), Link("", "made-up://exam.example/"),
          "arsb:" + EncipheredText(longBanner + "http://exam.example/", 0)}) {
        const LaunchRefusal refusal = Refused(DecideProtocolLaunch(argument));
        EXPECT_EQ(refusal.notice, LaunchRefusal::Notice::Box) << argument;
        EXPECT_EQ(refusal.reason, "the start URL is not an http or https URL") << argument;
    }
    EXPECT_EQ(Refused(DecideProtocolLaunch("arsb:url=" + scriptValue + "&v=1")).boxDetail, script);
    const std::optional<LaunchDecision> file =
        DecideLaunchFileContent("URL=" + EncipheredText(LaunchPayload("", script), 0));
    ASSERT_TRUE(file);
    EXPECT_EQ(Refused(*file).boxDetail, script);

    for (const char* url : {"http://exam.example/", "HTTPS://exam.example:8443/a?b=c"}) {
        EXPECT_EQ(Accepted(DecideProtocolLaunch(Link("", url))).targetUrl, url);
        EXPECT_TRUE(IsStartUrl(url));
    }
}

// --- hostile input: every argument ends in a decision, never out of bounds ----------------------

TEST_F(LaunchDecisionTest, HostileArgumentsEndInTheRefusalTheFormGives) {
    struct Case {
        std::string argument;
        LaunchRefusal::Notice notice;
        const char* why;
    };
    const std::string payload = LaunchPayload("Banner", "http://exam.example/");
    const std::string hex = EncipheredText(payload, 4);
    const Case cases[] = {
        {"arsb:041" + std::string(1 << 20, 'F'), LaunchRefusal::Notice::Box, "a megabyte of hex"},
        {"arsb:" + std::string(1 << 20, 'z'), LaunchRefusal::Notice::Box, "a megabyte of junk"},
        {"arsb:" + hex.substr(0, 3 + 2 * 200 + 1), LaunchRefusal::Notice::Box, "odd length"},
        {"arsb:041" + std::string(600, '0'), LaunchRefusal::Notice::Box,
         "zeros that decipher to noise"},
        {std::string("arsb:0\0"
                     "1",
                     8) +
             hex.substr(3),
         LaunchRefusal::Notice::Box, "zero byte among the option digits"},
        {"arsb:url=" + std::string(100000, '%') + "&v=1", LaunchRefusal::Notice::Box,
         "invalid base64"},
        {"arsb:url=YQ&" + std::string(1 << 16, '&'), LaunchRefusal::Notice::Silent,
         "many separators"},
        {std::string("arsb:url=aHR0cDovL3gueS8\0&v=1", 29), LaunchRefusal::Notice::Box,
         "zero byte inside the base64 value"},
    };
    for (const Case& c : cases) {
        const LaunchRefusal refusal = Refused(DecideProtocolLaunch(c.argument));
        EXPECT_EQ(refusal.notice, c.notice) << c.why;
    }
}

TEST_F(LaunchDecisionTest, ZeroBytesInsideTheStartUrlRefuseTheLaunch) {
    const std::string url("http://exam.example/\0evil", 25);
    EXPECT_EQ(Refused(DecideProtocolLaunch(Link("Banner", url))).notice,
              LaunchRefusal::Notice::Box);
    // A zero byte in the banner field ends the banner there.
    EXPECT_EQ(
        Accepted(DecideProtocolLaunch(Link(std::string("Ban\0ner", 7), "http://exam.example/")))
            .bannerText,
        "Ban");
}

// --- the launch file ----------------------------------------------------------------------------

TEST_F(LaunchDecisionTest, LaunchFileArgumentMustBeAPlainPathOrFileReference) {
    EXPECT_FALSE(CheckLaunchFilePath("C:\\Users\\candidate\\Downloads\\launch.arsb"));
    EXPECT_FALSE(CheckLaunchFilePath("\\\\server\\share\\launch.arsb"));
    EXPECT_FALSE(CheckLaunchFilePath("file:///C:/launch.arsb"));
    for (const char* argument : {"http://exam.example/launch.arsb", "launch.arsb", ""}) {
        const std::optional<LaunchRefusal> refusal = CheckLaunchFilePath(argument);
        ASSERT_TRUE(refusal) << argument;
        EXPECT_EQ(refusal->notice, LaunchRefusal::Notice::Box);
        EXPECT_EQ(refusal->boxDetail, argument);
    }
}

TEST_F(LaunchDecisionTest, LaunchFileContentIsDecodedBehindUrlMarker) {
    const std::string text = EncipheredText(LaunchPayload("File banner", "https://e.example/x"), 9);
    const std::optional<LaunchDecision> decision =
        DecideLaunchFileContent("[launch]\r\nURL=" + text + "\r\nTRAILING=ABCDEF\r\n");
    ASSERT_TRUE(decision);
    const LaunchRequest request = Accepted(*decision);
    EXPECT_EQ(request.targetUrl, "https://e.example/x");  // the line end ended the payload
    EXPECT_EQ(request.bannerText, "File banner");
    EXPECT_EQ(request.securityCodeMode, 0u);
    EXPECT_TRUE(request.fromLaunchFile);
}

TEST_F(LaunchDecisionTest, LaunchFileAttemptsThatFailAreLeftToRetry) {
    const std::string text = EncipheredText(LaunchPayload("", "https://e.example/x"), 0);
    EXPECT_FALSE(DecideLaunchFileContent(""));
    EXPECT_FALSE(DecideLaunchFileContent("url=" + text));  // the marker is upper case
    EXPECT_FALSE(DecideLaunchFileContent(std::string("\0URL=", 5) + text));  // text ends at zero
    EXPECT_FALSE(DecideLaunchFileContent(std::string(1 << 20, '\xFF')));
}

TEST_F(LaunchDecisionTest, LaunchFileDoesNotTakeTheAboutForm) {
    const std::optional<LaunchDecision> decision =
        DecideLaunchFileContent("URL=" + EncipheredText(LaunchPayload("", "about:blank"), 0));
    ASSERT_TRUE(decision);
    EXPECT_EQ(Refused(*decision).boxDetail, "about:blank");
    // The protocol launch lets the same start URL through: it asks for the About box.
    EXPECT_EQ(Accepted(DecideProtocolLaunch(Link("", "about:blank"))).targetUrl, "about:blank");
}

}  // namespace
}  // namespace zr
