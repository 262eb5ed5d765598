// The launch applied to the application object: the launch's fields, its log line, the refusal
// box, and the four attempts at a launch file with their waits on the desktop's clock.
#include "app/Launch.h"

#include <gtest/gtest.h>

#include "ApplicationFixture.h"
#include "app/EncipheredText.h"
#include "app/LaunchRequest.h"
#include "platform/Kernel.h"
#include "platform/sim/Baton.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::test {
namespace {

using testing::EncipheredText;
using testing::LaunchPayload;

constexpr const char* kLaunchFile = "C:\\Users\\candidate\\Downloads\\exam.arsb";

std::string RefusalLine() {
    return std::string(*resources::FindString(resources::IDS_LAUNCH_REFUSED));
}

class LaunchTest : public ApplicationFixture {
protected:
    // The log's lines after the banner, without stamps.
    std::vector<std::string> LaunchLines() {
        std::vector<std::string> lines = LastRunLines();
        lines.erase(lines.begin(), lines.begin() + 3);  // the rule, Start, the path
        return lines;
    }

    CASBApp app;
};

TEST_F(LaunchTest, ProtocolFormsFillTheLaunchFieldsAndLogTheArgument) {
    // "url": the keyed security code, no banner.
    const std::string urlLink = "arsb:url=aHR0cHM6Ly9leGFtLmV4YW1wbGUvc3RhcnQ&lang=en";
    app.targetUrl = urlLink;
    ASSERT_TRUE(ProtocolLaunch(app));
    EXPECT_EQ(app.targetUrl, "https://exam.example/start");
    EXPECT_EQ(app.bannerText, "");
    EXPECT_EQ(app.securityCodeMode, 0x800Cu);
    EXPECT_FALSE(app.fromLaunchFile);

    // Enciphered: the banner, the salted code.
    const std::string encipheredLink =
        "arsb:" + EncipheredText(LaunchPayload("Final exam", "http://exam.example/e"), 4);
    app.targetUrl = encipheredLink;
    ASSERT_TRUE(ProtocolLaunch(app));
    EXPECT_EQ(app.targetUrl, "http://exam.example/e");
    EXPECT_EQ(app.bannerText, "Final exam");
    EXPECT_EQ(app.securityCodeMode, 0u);

    // "about" asks for the About box and is not logged as a launch.
    app.targetUrl = "arsb:about:me";
    ASSERT_TRUE(ProtocolLaunch(app));
    EXPECT_EQ(app.targetUrl, "about:me");
    EXPECT_EQ(app.securityCodeMode, 0x800Cu);

    EXPECT_EQ(LaunchLines(), (std::vector<std::string>{"Protocol launch: " + urlLink,
                                                       "Protocol launch: " + encipheredLink}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LaunchTest, ARefusedLinkShowsTheRefusalBoxOrNothing) {
    Answer(RefusalLine());
    app.targetUrl = "arsb:01";  // shorter than the option digits: an empty start URL
    EXPECT_FALSE(ProtocolLaunch(app));
    app.targetUrl = "arsb:url=YQ&a=1&b=2";  // three pairs: refused without a word
    EXPECT_FALSE(ProtocolLaunch(app));

    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, RefusalLine() + "\n");
    EXPECT_EQ(boxes[0].caption, "Ardentis Zeruru");
    EXPECT_EQ(boxes[0].style & MB_TYPEMASK, MB_OK);
    EXPECT_TRUE(LaunchLines().empty());
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(LaunchTest, ALaunchFileIsReadOnceWhenItIsThere) {
    WriteFile(
        kLaunchFile,
        "[Launch]\r\nURL=" + EncipheredText(LaunchPayload("Banner", "https://exam.example/f"), 2) +
            "\r\nIgnored=after the line end\r\n");
    app.targetUrl = kLaunchFile;
    ASSERT_TRUE(FileLaunch(app));
    EXPECT_EQ(app.targetUrl, "https://exam.example/f");
    EXPECT_EQ(app.bannerText, "Banner");
    EXPECT_EQ(app.securityCodeMode, 0u);
    EXPECT_TRUE(app.fromLaunchFile);
    EXPECT_EQ(Now(), 0);
    EXPECT_EQ(LaunchLines(),
              std::vector<std::string>{std::string("Mime type launch: ") + kLaunchFile});
}

TEST_F(LaunchTest, ALaunchFileStillBeingWrittenIsReadAgainAfterTheWaits) {
    const std::string content =
        "URL=" + EncipheredText(LaunchPayload("", "https://exam.example/late"), 0);
    {
        // The browser finishes saving the file during the second wait.
        sim::BatonGuard guard(desktop().baton());
        desktop().user().SaveFile(kLaunchFile, content, 900);
    }
    app.targetUrl = kLaunchFile;
    ASSERT_TRUE(FileLaunch(app));
    EXPECT_EQ(app.targetUrl, "https://exam.example/late");
    EXPECT_EQ(Now(), 1000);  // attempts at 0, 500 and 1000 ms
}

TEST_F(LaunchTest, AFileThatNeverBecomesReadableIsRefusedSilentlyAfterThreeAndAHalfSeconds) {
    struct Case {
        std::optional<std::string> content;  // none: no file
        bool heldOpen;
        const char* why;
    };
    const Case cases[] = {
        {std::nullopt, false, "no file"},
        {"", false, "an empty file"},
        {"[Launch]\r\nAddress=https://exam.example/\r\n", false, "no URL= in the file"},
        {std::string("\0URL=", 5) + EncipheredText(LaunchPayload("", "https://exam.example/"), 0),
         false, "the text ends at its first zero byte"},
        {"URL=" + EncipheredText(LaunchPayload("", "https://exam.example/"), 0), true,
         "held open for writing by the browser that downloads it"},
    };
    std::int64_t started = Now();
    for (const Case& c : cases) {
        const std::string path = std::string("C:\\Users\\candidate\\Downloads\\") + c.why + ".arsb";
        if (c.content) {
            WriteFile(path, *c.content);
        }
        std::optional<sim::FileId> holder;
        if (c.heldOpen) {
            holder = desktop().machine().files().HoldOpenByAnotherProgram(path, GENERIC_WRITE, 0);
        }
        app.targetUrl = path;
        EXPECT_FALSE(FileLaunch(app)) << c.why;
        EXPECT_EQ(Now() - started, 3500) << c.why;
        EXPECT_EQ(app.targetUrl, path) << c.why;
        EXPECT_FALSE(app.fromLaunchFile) << c.why;
        started = Now();
        if (holder) {
            desktop().machine().files().Release(*holder);
        }
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(LaunchLines().empty());
    EXPECT_EQ(desktop().machine().files().OpenFileCount(), 0u);
}

TEST_F(LaunchTest, ALaunchFileArgumentThatIsNoPathOrWhoseUrlDoesNotSplitIsRefusedWithTheBox) {
    Answer(RefusalLine());
    Answer(RefusalLine());
    app.targetUrl = "https://exam.example/exam.arsb";
    EXPECT_FALSE(FileLaunch(app));
    WriteFile(kLaunchFile, "URL=" + EncipheredText(LaunchPayload("", "not a url"), 1));
    app.targetUrl = kLaunchFile;
    EXPECT_FALSE(FileLaunch(app));

    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, RefusalLine() + "\nhttps://exam.example/exam.arsb");
    EXPECT_EQ(boxes[1].text, RefusalLine() + "\nnot a url");
    // Only the candidate's reading of the two boxes takes time: no read is retried.
    EXPECT_EQ(Now(), 2 * sim::BoxExpectation{}.delayMs);
    EXPECT_TRUE(LaunchLines().empty());
}

}  // namespace
}  // namespace zr::test
