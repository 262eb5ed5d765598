// The pop-up option text: defaults, keys by their leading letters, quoted and bare values,
// percentages of the screen, the resizable words, and texts that end early.
#include <gtest/gtest.h>

#include "bridge/PopUpOptions.h"

namespace zr {
namespace {

constexpr ScreenSize kScreen{1366, 768};

PopUpOptions Parse(std::string_view text, const ScreenSize& screen = kScreen) {
    return ParsePopUpOptions(text, DefaultPopUpOptions(screen), screen);
}

TEST(PopUpOptionsTest, DefaultsAreTwelfthsOfTheScreen) {
    const PopUpOptions defaults = DefaultPopUpOptions({1920, 1080});
    EXPECT_EQ(defaults.left, 160);
    EXPECT_EQ(defaults.top, 90);
    EXPECT_EQ(defaults.width, 800);
    EXPECT_EQ(defaults.height, 630);
    EXPECT_FALSE(defaults.resizable);
    EXPECT_TRUE(defaults.href.empty());
}

TEST(PopUpOptionsTest, AWindowFeatureStringOverridesWhatItNames) {
    const PopUpOptions options =
        Parse("href='notes.htm?a=1,b=2',width=50%,HEIGHT=300, resizable=yes");
    // The comma inside the quotes became a blank too.
    EXPECT_EQ(options.href, "notes.htm?a=1 b=2");
    EXPECT_EQ(options.width, 50 * 13);  // whole pixels per percent
    EXPECT_EQ(options.height, 300);
    EXPECT_TRUE(options.resizable);
    EXPECT_EQ(options.left, 1366 / 12);
    EXPECT_EQ(options.top, 768 / 12);
}

TEST(PopUpOptionsTest, KeysMatchByTheirLeadingLettersAndNumbersAsAtolReadsThem) {
    const PopUpOptions options = Parse("widths=-40px lefty=\"12%\" top=abc colour=red height= 7");
    EXPECT_EQ(options.width, -40);
    EXPECT_EQ(options.left, 12 * 13);
    EXPECT_EQ(options.top, 0);
    EXPECT_EQ(options.height, 7);
}

TEST(PopUpOptionsTest, ResizableWords) {
    struct Case {
        const char* text;
        bool start;
        bool expected;
    };
    const Case cases[] = {
        {"resizable=TRUE", false, true}, {"resizable=yesplease", false, true},
        {"resizable=1", false, false},   {"resizable=falsy", true, false},
        {"resizable=no", true, false},   {"resizable=nope", true, true},
        {"resizable=maybe", true, true},
    };
    for (const Case& c : cases) {
        // The text's own default is false, so a "leave it" case starts from a true value.
        std::string text = c.start ? std::string("resizable=yes ") + c.text : c.text;
        EXPECT_EQ(Parse(text).resizable, c.expected) << text;
    }
}

TEST(PopUpOptionsTest, TextsThatEndEarlyNameNoAddress) {
    for (const char* text : {"", "   ", "href", "href=", "href=  ", "width=10,href"}) {
        EXPECT_TRUE(Parse(text).href.empty()) << text;
    }
    EXPECT_EQ(Parse("href='open.htm").href, "open.htm");
    EXPECT_EQ(Parse("href=a.htm width='").href, "a.htm");
}

}  // namespace
}  // namespace zr

namespace zr {
namespace {

TEST(PopUpOptionsTest, PercentagesUseWholePixelsPerPercentOfTheScreenNow) {
    EXPECT_EQ(ParsePopUpOptions("href='a.htm' width=50%", {}, {1920, 1080}).width, 950);
    // A blank before the sign ends the bare value first: 50 pixels.
    EXPECT_EQ(Parse("href=a.htm width=50 %").width, 50);
    // The defaults come from the start; the percentages from the screen at the call.
    const PopUpOptions atStart = DefaultPopUpOptions({1920, 1080});
    const PopUpOptions options = ParsePopUpOptions("top=10%", atStart, {1366, 768});
    EXPECT_EQ(options.top, 10 * 7);
    EXPECT_EQ(options.left, 160);
    EXPECT_EQ(options.height, 630);
}

TEST(PopUpOptionsTest, KeysLongerThanTheirKeywordAndUnknownKeysAreToldApart) {
    const PopUpOptions options = Parse("title='Sheet' hrefx='b.htm' name=x left=3");
    EXPECT_EQ(options.href, "b.htm");
    EXPECT_EQ(options.left, 3);
}

TEST(PopUpOptionsTest, NumbersStayIn32Bits) {
    EXPECT_EQ(Parse("width=99999999999").width, 2147483647L);
    EXPECT_EQ(Parse("left=-99999999999").left, -2147483647L - 1);
    EXPECT_EQ(Parse("height=2000000000%").height, 2147483647L);
}

}  // namespace
}  // namespace zr
