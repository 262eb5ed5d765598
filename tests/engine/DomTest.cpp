// The page tree as the parser builds it and as the system asks it: text-edit state, form
// values, innerHTML.
#include <gtest/gtest.h>

#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/HtmlParser.h"
#include "engine/sim/HtmlSerializer.h"
#include "engine/sim/TextEditing.h"

namespace zr::engine::sim {
namespace {

TEST(Dom, TellsWhichElementsEditText) {
    auto tree = ParseHtmlDocument(
        "<body><input id='plain'><input id='password' type='PASSWORD'>"
        "<input id='box' type='checkbox'><input id='button' type='button'>"
        "<textarea id='area'></textarea><div id='editable' contenteditable>"
        "<span id='inside'>x</span><b id='off' contenteditable='false'>y</b></div>"
        "<select id='choice'><option>a</option></select><p id='para'>p</p></body>");
    const std::pair<const char*, bool> expected[] = {
        {"plain", true},    {"password", true}, {"box", false}, {"button", false}, {"area", true},
        {"editable", true}, {"inside", true},   {"off", false}, {"choice", false}, {"para", false},
    };
    for (const auto& [id, edits] : expected) {
        const DomNode* node = tree->FindById(id);
        ASSERT_NE(node, nullptr) << id;
        EXPECT_EQ(node->IsTextEdit(), edits) << id;
    }
    EXPECT_FALSE(tree->body()->IsTextEdit());
}

TEST(Dom, FormValuesStartFromTheMarkupUntilChanged) {
    auto tree = ParseHtmlDocument(
        "<input id='i' value='start'><textarea id='t'>text\nmore</textarea>"
        "<select id='s'><option value='1'>one</option><option selected>two</option></select>"
        "<input id='c' type='checkbox' checked>");
    DomNode* input = tree->FindById("i");
    EXPECT_EQ(input->Value(), "start");
    input->SetValue("changed");
    input->SetAttribute("value", "attribute");
    EXPECT_EQ(input->Value(), "changed");
    EXPECT_EQ(tree->FindById("t")->Value(), "text\nmore");
    EXPECT_EQ(tree->FindById("s")->Value(), "two");
    EXPECT_EQ(tree->FindById("c")->Value(), "on");
    EXPECT_TRUE(tree->FindById("c")->checked());
}

TEST(Dom, InnerHtmlRoundTripsThroughTheParser) {
    auto tree = ParseHtmlDocument("<div id='d'></div>");
    DomNode* div = tree->FindById("d");
    ParseHtmlFragment(*tree, *div, "<p class=\"x\">a &amp; b<br>c</p><!--n--><script>1<2</script>");
    EXPECT_EQ(SerializeChildren(*div),
              "<p class=\"x\">a &amp; b<br>c</p><!--n--><script>1<2</script>");
    EXPECT_EQ(div->children().front()->line(), 1);
}

TEST(Dom, TypingEditsAtTheSelection) {
    auto tree =
        ParseHtmlDocument("<input id='i' value='hello'><div id='d' contenteditable>ab</div>");
    DomNode* input = tree->FindById("i");
    input->Select(5, 5);
    InsertText(*tree, *input, " w\xC3\xA9");
    EXPECT_EQ(input->Value(), "hello w\xC3\xA9");
    DeleteBackward(*tree, *input);  // one whole character, two bytes
    EXPECT_EQ(input->Value(), "hello w");
    input->Select(0, 5);
    EXPECT_EQ(SelectedText(*input), "hello");
    InsertText(*tree, *input, "bye");
    EXPECT_EQ(input->Value(), "bye w");

    DomNode* editable = tree->FindById("d");
    SelectAll(*editable);
    InsertText(*tree, *editable, "typed");
    EXPECT_EQ(editable->TextContent(), "typed");
}

}  // namespace
}  // namespace zr::engine::sim
