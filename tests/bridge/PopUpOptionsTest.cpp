// The pop-up option text: defaults, keys by their leading letters, quoted and bare values,
// percentages of the screen, the resizable words, and texts that end early.
#include <gtest/gtest.h>

#include "bridge/PopUpOptions.h"

namespace zr {
namespace {

constexpr PopUpScreen kScreen{1366, 768};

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
        ParsePopUpOptions("href='notes.htm?a=1,b=2',width=50%,HEIGHT=300, resizable=yes", kScreen);
    // The comma inside the quotes became a blank too.
    EXPECT_EQ(options.href, "notes.htm?a=1 b=2");
    EXPECT_EQ(options.width, 50 * 13);  // whole pixels per percent
    EXPECT_EQ(options.height, 300);
    EXPECT_TRUE(options.resizable);
    EXPECT_EQ(options.left, 1366 / 12);
    EXPECT_EQ(options.top, 768 / 12);
}

TEST(PopUpOptionsTest, KeysMatchByTheirLeadingLettersAndNumbersAsAtolReadsThem) {
    const PopUpOptions options =
        ParsePopUpOptions("widths=-40px lefty=\"12%\" top=abc colour=red height= 7", kScreen);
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
        EXPECT_EQ(ParsePopUpOptions(text, kScreen).resizable, c.expected) << text;
    }
}

TEST(PopUpOptionsTest, TextsThatEndEarlyNameNoAddress) {
    for (const char* text : {"", "   ", "href", "href=", "href=  ", "width=10,href"}) {
        EXPECT_TRUE(ParsePopUpOptions(text, kScreen).href.empty()) << text;
    }
    EXPECT_EQ(ParsePopUpOptions("href='open.htm", kScreen).href, "open.htm");
    EXPECT_EQ(ParsePopUpOptions("href=a.htm width='", kScreen).href, "a.htm");
}

}  // namespace
}  // namespace zr
