// A page's outline as the desktop's pictures draw it: headings, running text, links and form
// fields with what was entered, line by line.
#include <gtest/gtest.h>

#include <functional>

#include "engine/sim/DomTree.h"
#include "engine/sim/HtmlParser.h"
#include "lib/PageOutline.h"

namespace zr::tools {
namespace {

using Kind = PagePiece::Kind;

// Parses the page, applies `change` to the tree before outlining so values set through the DOM
// appear as entered, and outlines from the body only, so the head's title and script give no
// lines; an empty `focusedId` means nothing is focused.
std::vector<PageLine> Outline(const std::string& html, const std::string& focusedId = "",
                              const std::function<void(engine::sim::DomTree&)>& change = {}) {
    const std::unique_ptr<engine::sim::DomTree> tree = engine::sim::ParseHtmlDocument(html);
    if (change) {
        change(*tree);
    }
    const engine::sim::DomNode* focused = focusedId.empty() ? nullptr : tree->FindById(focusedId);
    return OutlineLines(*tree->body(), focused);
}

TEST(PageOutline, HeadingsParagraphsAndLinksMakeLinesOfCollapsedText) {
    const std::vector<PageLine> lines = Outline(
        "<html><head><title>T</title><script>var x = 1;</script></head><body>\n"
        "<h1>Physics,\n   paper 1</h1>\n<p>You have <b>45</b> minutes.</p>\n"
        "<p><a href='q3.htm'>Question 3</a> (optional)</p><p hidden>secret</p></body></html>");
    // The heading's line break and spaces collapse to one space, the bold run joins its paragraph,
    // and the hidden paragraph makes no line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].headingLevel, 1);
    ASSERT_EQ(lines[0].pieces.size(), 1u);
    EXPECT_EQ(lines[0].pieces[0].text, "Physics, paper 1");
    EXPECT_EQ(lines[1].headingLevel, 0);
    ASSERT_EQ(lines[1].pieces.size(), 1u);
    EXPECT_EQ(lines[1].pieces[0].text, "You have 45 minutes.");
    // A link and the text after it are separate pieces on one line, the text keeping its leading
    // space.
    ASSERT_EQ(lines[2].pieces.size(), 2u);
    EXPECT_EQ(lines[2].pieces[0].kind, Kind::Link);
    EXPECT_EQ(lines[2].pieces[0].text, "Question 3");
    EXPECT_EQ(lines[2].pieces[1].kind, Kind::Text);
    EXPECT_EQ(lines[2].pieces[1].text, " (optional)");
}

TEST(PageOutline, FormFieldsShowWhatWasEnteredChosenAndFocused) {
    const std::vector<PageLine> lines = Outline(
        "<body><form><input type='hidden' name='h' value='x'>"
        "<p>Speed <input type='text' id='speed'></p>"
        "<label><input type='radio' id='kinetic' name='e'> kinetic</label>"
        "<label><input type='radio' id='thermal' name='e'> thermal</label>"
        "<textarea id='why'>because</textarea>"
        "<input type='file' id='sheet'><button id='go'>Upload and continue</button>"
        "<input type='submit' value='Hand in'></form></body>",
        "speed", [](engine::sim::DomTree& tree) {
            // Set after parsing, as a candidate would type, choose and attach.
            tree.FindById("speed")->SetValue("19.8 m/s");
            tree.FindById("kinetic")->set_checked(true);
            tree.FindById("sheet")->SetFile("pendulum.csv", "1,2");
        });
    // Four lines: the "Speed" paragraph, both radio labels together, the text area, and the file
    // field with both buttons.
    ASSERT_EQ(lines.size(), 4u);
    // The hidden field shows nothing; the text field its value and the focus.
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    // Piece 0 is the "Speed " text; the hidden input adds no piece, hence two.
    EXPECT_EQ(lines[0].pieces[1].kind, Kind::TextField);
    EXPECT_EQ(lines[0].pieces[1].text, "19.8 m/s");
    EXPECT_TRUE(lines[0].pieces[1].focused);
    // The two choices run on one line after the paragraph, the first one made.
    ASSERT_EQ(lines[1].pieces.size(), 4u);
    // Radio, " kinetic", radio, " thermal".
    EXPECT_EQ(lines[1].pieces[0].kind, Kind::Radio);
    EXPECT_TRUE(lines[1].pieces[0].checked);
    EXPECT_EQ(lines[1].pieces[1].text, " kinetic");
    // The focus stayed on "speed", so the second radio is neither checked nor focused.
    EXPECT_FALSE(lines[1].pieces[2].checked);
    EXPECT_FALSE(lines[1].pieces[2].focused);
    // A text area stands on a line of its own.
    ASSERT_EQ(lines[2].pieces.size(), 1u);
    EXPECT_EQ(lines[2].pieces[0].kind, Kind::TextArea);
    EXPECT_EQ(lines[2].pieces[0].text, "because");
    // The file field shows the chosen file's name, not its content; the button element shows its
    // own text, the submit input its value.
    ASSERT_EQ(lines[3].pieces.size(), 3u);
    EXPECT_EQ(lines[3].pieces[0].kind, Kind::File);
    EXPECT_EQ(lines[3].pieces[0].text, "pendulum.csv");
    EXPECT_EQ(lines[3].pieces[1].text, "Upload and continue");
    EXPECT_EQ(lines[3].pieces[2].kind, Kind::Button);
    EXPECT_EQ(lines[3].pieces[2].text, "Hand in");
}

}  // namespace
}  // namespace zr::tools
