#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/TextLayout.h"

namespace zr::test {
namespace {

using sim::LayOutText;
using sim::MetricOf;
using sim::TextLayout;
using sim::TextMetric;

LOGFONTA FontOf(LONG height, LONG weight = FW_NORMAL) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    return font;
}

std::vector<std::string> LinesOf(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const sim::LaidOutLine& line : layout.lines) {
        lines.push_back(line.text);
    }
    return lines;
}

// A font 10 high: lines of 12 pixels, characters 5 wide.
const TextMetric kTen = MetricOf(FontOf(-10));

TEST(TextLayoutTest, TheMetricFollowsHeightWidthAndWeight) {
    EXPECT_EQ(kTen.characterHeight, 10);
    EXPECT_EQ(kTen.lineHeight, 12);
    EXPECT_EQ(kTen.advance, 5);
    // A positive height is the cell: the character is a sixth less.
    const TextMetric cell = MetricOf(FontOf(18));
    EXPECT_EQ(cell.lineHeight, 18);
    EXPECT_EQ(cell.characterHeight, 15);
    // Height 0 is the default size; bold is one pixel wider.
    const TextMetric bold = MetricOf(FontOf(0, FW_BOLD));
    EXPECT_EQ(bold.characterHeight, 12);
    EXPECT_EQ(bold.advance, 7);
    LOGFONTA narrow = FontOf(-10, FW_BOLD);
    narrow.lfWidth = 3;
    EXPECT_EQ(MetricOf(narrow).advance, 3);  // a given width wins, bold or not
    const SIZE extent = sim::TextExtent("Notes", bold);
    EXPECT_EQ(extent.cx, 35);
    EXPECT_EQ(extent.cy, 14);
}

TEST(TextLayoutTest, WordBreakingFillsLinesAndDropsTheBlanksAtTheBreaks) {
    // 30 pixels hold six characters.
    const TextLayout layout =
        LayOutText("one two three  four", {0, 0, 30, 100}, DT_WORDBREAK, kTen);
    EXPECT_EQ(LinesOf(layout), (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(layout.height, 48);
    EXPECT_EQ(layout.lines[2].bounds.top, 24);
    EXPECT_EQ(layout.lines[2].bounds.right, 25);

    // A word that fits exactly breaks at the blank after it; a longer one is split.
    EXPECT_EQ(LinesOf(LayOutText("sixsix next", {0, 0, 30, 100}, DT_WORDBREAK, kTen)),
              (std::vector<std::string>{"sixsix", "next"}));
    EXPECT_EQ(LinesOf(LayOutText("abcdefghijklmn x", {0, 0, 30, 100}, DT_WORDBREAK, kTen)),
              (std::vector<std::string>{"abcdef", "ghijkl", "mn x"}));
    // Without word breaking a long line stays one line.
    EXPECT_EQ(LayOutText("one two three", {0, 0, 30, 100}, 0, kTen).lines.size(), 1u);
}

TEST(TextLayoutTest, HardBreaksEndLinesUnlessSingleLine) {
    EXPECT_EQ(LinesOf(LayOutText("a\r\nb\nc\rd", {0, 0, 100, 100}, 0, kTen)),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(LinesOf(LayOutText("a\r\nb", {0, 0, 100, 100}, DT_SINGLELINE | DT_WORDBREAK, kTen)),
              (std::vector<std::string>{"a  b"}));
    // An empty paragraph is an empty line of its own.
    EXPECT_EQ(LayOutText("a\n\nb", {0, 0, 100, 100}, DT_WORDBREAK, kTen).height, 36);
}

TEST(TextLayoutTest, AlignmentPlacesEachLine) {
    const RECT rect{10, 20, 110, 80};  // 100 x 60
    const TextLayout centred =
        LayOutText("abcd", rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kTen);
    EXPECT_EQ(centred.lines[0].bounds.left, 50);  // (100 - 20) / 2 in from 10
    EXPECT_EQ(centred.lines[0].bounds.top, 44);   // (60 - 12) / 2 down from 20
    const TextLayout right = LayOutText("abcd", rect, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, kTen);
    EXPECT_EQ(right.lines[0].bounds.left, 90);
    EXPECT_EQ(right.lines[0].bounds.top, 68);
    // Vertical placement needs a single line, as on Windows.
    EXPECT_EQ(LayOutText("abcd", rect, DT_VCENTER, kTen).lines[0].bounds.top, 20);
}

TEST(TextLayoutTest, PrefixesAndTabs) {
    EXPECT_EQ(sim::WithoutPrefixes("&Back && forth&"), "Back & forth");
    EXPECT_EQ(LinesOf(LayOutText("&a", {0, 0, 100, 20}, DT_NOPREFIX, kTen)),
              (std::vector<std::string>{"&a"}));
    EXPECT_EQ(LinesOf(LayOutText("ab\tc", {0, 0, 100, 20}, DT_EXPANDTABS, kTen)),
              (std::vector<std::string>{"ab      c"}));
}

}  // namespace
}  // namespace zr::test
