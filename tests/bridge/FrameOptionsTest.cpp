// The frame option text: defaults, the two replacements before the pairs are split, exact keys,
// percentages wherever the sign stands, the position words, and numbers held to 32 bits.
#include <gtest/gtest.h>

#include "bridge/FrameOptions.h"

namespace zr {
namespace {

constexpr ScreenSize kScreen{1366, 768};

FrameOptions Parse(std::string_view text) {
    return ParseFrameOptions(text, DefaultFrameOptions(kScreen), kScreen);
}

TEST(FrameOptionsTest, DefaultsAreTheTopEdgeAndTwelfthsOfTheScreen) {
    const FrameOptions defaults = DefaultFrameOptions({1920, 1080});
    EXPECT_EQ(defaults.position, FramePosition::Top);
    EXPECT_EQ(defaults.width, 800);
    EXPECT_EQ(defaults.height, 630);
    EXPECT_EQ(defaults.title, "Frame");
    EXPECT_TRUE(defaults.href.empty());
}

TEST(FrameOptionsTest, ATypicalRequest) {
    const FrameOptions options =
        Parse("width=30%,height=100%,position=right,title='Notes',href='notes.htm'");
    EXPECT_EQ(options.width, 30 * 13);
    EXPECT_EQ(options.height, 100 * 7);
    EXPECT_EQ(options.position, FramePosition::Right);
    EXPECT_EQ(options.title, "Notes");
    EXPECT_EQ(options.href, "notes.htm");
}

TEST(FrameOptionsTest, APercentSignAnywhereInTheValueMakesAShareOfTheScreen) {
    EXPECT_EQ(Parse("width=50%").width, 650);
    EXPECT_EQ(Parse("width=50pct%").width, 650);
    EXPECT_EQ(Parse("height=%50").height, 0);  // atol reads nothing before the sign
    EXPECT_EQ(Parse("width=120%").width, 120 * 13);
    EXPECT_EQ(Parse("width=-40px").width, -40);
    EXPECT_EQ(Parse("width=abc").width, 0);
}

TEST(FrameOptionsTest, QuotesAndCommasAreReplacedEverywhereFirst) {
    // The comma in the title becomes a blank; the doubled quote ends the value.
    EXPECT_EQ(Parse("title='Tables, 2nd part'").title, "Tables  2nd part");
    EXPECT_EQ(Parse("title='It''s'").title, "It");
    EXPECT_EQ(Parse("title=\"Two words\" width=10").width, 10);
}

TEST(FrameOptionsTest, KeysAreExactAndThePositionWordIgnoresCase) {
    EXPECT_EQ(Parse("position=RIGHT").position, FramePosition::Right);
    EXPECT_EQ(Parse("position=Bottom").position, FramePosition::Bottom);
    EXPECT_EQ(Parse("position=left").position, FramePosition::Left);
    EXPECT_EQ(Parse("Position=right").position, FramePosition::Top);
    EXPECT_EQ(Parse("position=middle").position, FramePosition::Top);
    EXPECT_EQ(Parse("Width=10").width, 1366 * 5 / 12);
    EXPECT_EQ(Parse("titles='x'").title, "Frame");
}

TEST(FrameOptionsTest, AMissingOrEmptyValueLeavesTheField) {
    const FrameOptions options = Parse("title='' width=\"\" position=");
    EXPECT_EQ(options.title, "Frame");
    EXPECT_EQ(options.width, 1366 * 5 / 12);
    EXPECT_EQ(options.position, FramePosition::Top);
}

TEST(FrameOptionsTest, NumbersStayIn32Bits) {
    EXPECT_EQ(Parse("width=99999999999").width, 2147483647L);
    EXPECT_EQ(Parse("width=-99999999999").width, -2147483647L - 1);
    EXPECT_EQ(Parse("width=2000000000%").width, 2147483647L);
}

}  // namespace
}  // namespace zr
