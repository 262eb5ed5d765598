/*
 * Flattens a simulated DOM tree into lines of typed pieces for drawing. OutlineLines runs an
 * Outliner, which walks depth-first. It skips hidden elements, turns form controls into single
 * pieces and breaks lines around block elements. It also marks heading levels and tags text under
 * anchors that have an href as links. Whitespace is collapsed, with one pending blank carried
 * across node boundaries, and Finish flushes the last line. OutlineOfControl finds the engine's
 * control for a window and outlines its top document's body, together with the title, the address
 * and the focused element.
 */
#include "lib/PageOutline.h"

#include <algorithm>
#include <cctype>

#include "engine/sim/BrowsingContext.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/SimEngine.h"
#include "engine/sim/Utf.h"

namespace zr::tools {
namespace {

using engine::sim::DomNode;
using engine::sim::DomNodeKind;

// Tags that end the line before and after themselves; br and hr add no pieces, so they only force
// a break.
bool IsBlock(const DomNode& node) {
    constexpr std::string_view kBlocks[] = {
        "p",       "div",    "form",   "ul",       "ol",  "li",        "table", "tr",
        "br",      "hr",     "h1",     "h2",       "h3",  "h4",        "h5",    "h6",
        "section", "header", "footer", "fieldset", "pre", "blockquote"};
    return std::any_of(std::begin(kBlocks), std::end(kBlocks),
                       [&node](std::string_view tag) { return node.Is(tag); });
}

// Elements skipped together with their whole subtree, by tag or by a hidden attribute of any
// value.
bool IsHidden(const DomNode& node) {
    constexpr std::string_view kUnshown[] = {"script", "style",    "head",
                                             "title",  "template", "noscript"};
    return std::any_of(std::begin(kUnshown), std::end(kUnshown),
                       [&node](std::string_view tag) { return node.Is(tag); }) ||
           node.HasAttribute("hidden");
}

// Runs of blanks and line breaks as one blank, as a browser shows text.
std::string Collapsed(const std::string& text) {
    // Leading and trailing whitespace is dropped rather than turned into a blank, so callers must
    // restore the edges; e.g. "  a \n b " gives "a b".
    std::string collapsed;
    bool blank = false;
    for (const char character : text) {
        if (std::isspace(static_cast<unsigned char>(character)) != 0) {
            blank = true;
            continue;
        }
        if (blank && !collapsed.empty()) {
            collapsed += ' ';
        }
        blank = false;
        collapsed += character;
    }
    return collapsed;
}

// State of one walk: m_current is the line being built, m_lines holds the finished lines,
// m_linkDepth counts enclosing links, and m_blankPending remembers a blank still owed before the
// next text. Meant to be used once: Walk the body, then Finish.
class Outliner {
public:
    explicit Outliner(const DomNode* focused) : m_focused(focused) {}

    void Walk(const DomNode& node) {
        if (node.kind() == DomNodeKind::Text) {
            AddText(node.data(), m_linkDepth > 0 ? PagePiece::Kind::Link : PagePiece::Kind::Text);
            return;
        }
        if (!node.IsElement() || IsHidden(node)) {
            return;
        }
        // Controls are leaves: their children, such as a button's text or a select's options, are
        // not walked, since AddControl already took what is shown.
        if (AddControl(node)) {
            return;
        }
        const bool block = IsBlock(node);
        if (block) {
            EndLine();
        }
        int heading = 0;
        // Only h1 to h6 set a level; e.g. "h3" gives 3. The level goes on the line the block
        // EndLine just opened, and the closing EndLine resets it.
        if (node.tag().size() == 2 && node.tag()[0] == 'h' && node.tag()[1] >= '1' &&
            node.tag()[1] <= '6') {
            heading = node.tag()[1] - '0';
            m_current.headingLevel = heading;
        }
        const bool link = node.Is("a") && node.HasAttribute("href");
        // A counter rather than a flag, so nested anchors keep the link state until the outermost
        // one closes.
        m_linkDepth += link ? 1 : 0;
        for (const DomNode* child : node.children()) {
            Walk(*child);
        }
        m_linkDepth -= link ? 1 : 0;
        if (block) {
            EndLine();
        }
    }

    // Flushes the line still open; m_lines is moved out, so a second call returns only what was
    // added since.
    std::vector<PageLine> Finish() {
        EndLine();
        return std::move(m_lines);
    }

private:
    void AddText(const std::string& data, PagePiece::Kind kind) {
        // The raw data's edges stand in for the blanks Collapsed removed. A whitespace-only node
        // only leaves a pending blank. Otherwise a blank goes in front when one is owed and the
        // line already has pieces, and the trailing edge becomes the new pending blank. Adjacent
        // pieces of the same kind merge; e.g. "Hello " then "world" gives one Text piece, "Hello
        // world".
        const bool leadingBlank =
            !data.empty() && std::isspace(static_cast<unsigned char>(data.front())) != 0;
        const bool trailingBlank =
            !data.empty() && std::isspace(static_cast<unsigned char>(data.back())) != 0;
        std::string text = Collapsed(data);
        if (text.empty()) {
            m_blankPending = m_blankPending || leadingBlank;
            return;
        }
        if ((m_blankPending || leadingBlank) && !m_current.pieces.empty()) {
            text.insert(text.begin(), ' ');
        }
        m_blankPending = trailingBlank;
        if (!m_current.pieces.empty() && m_current.pieces.back().kind == kind) {
            m_current.pieces.back().text += text;
        } else {
            m_current.pieces.push_back({kind, text, false, false});
        }
    }

    void AddPiece(PagePiece piece, const DomNode& node) {
        // Focus is matched by pointer identity with the document's focused node. The pending blank
        // set below separates any following text from the control.
        piece.focused = &node == m_focused;
        m_current.pieces.push_back(std::move(piece));
        m_blankPending = true;
    }

    // A form field or button; false for any other element.
    bool AddControl(const DomNode& node) {
        // Every input returns true, so none is walked further, and a hidden input adds nothing. A
        // submit, button or reset input without a value attribute is captioned "Submit". Any type
        // not listed is shown as a text field.
        if (node.Is("input")) {
            const std::string type = node.ControlType();
            if (type == "hidden") {
                return true;
            }
            if (type == "radio" || type == "checkbox") {
                AddPiece({type == "radio" ? PagePiece::Kind::Radio : PagePiece::Kind::CheckBox, "",
                          node.checked(), false},
                         node);
            } else if (type == "file") {
                AddPiece({PagePiece::Kind::File, node.fileName(), false, false}, node);
            } else if (type == "submit" || type == "button" || type == "reset") {
                const std::string* value = node.Attribute("value");
                AddPiece({PagePiece::Kind::Button, value ? *value : "Submit", false, false}, node);
            } else {
                AddPiece({PagePiece::Kind::TextField, node.Value(), false, false}, node);
            }
            return true;
        }
        if (node.Is("textarea")) {
            // A text area gets a line of its own: the line is ended before and after it.
            EndLine();
            AddPiece({PagePiece::Kind::TextArea, node.Value(), false, false}, node);
            EndLine();
            return true;
        }
        if (node.Is("button")) {
            AddPiece({PagePiece::Kind::Button, Collapsed(node.TextContent()), false, false}, node);
            return true;
        }
        if (node.Is("select")) {
            AddPiece({PagePiece::Kind::Select, node.Value(), false, false}, node);
            return true;
        }
        return false;
    }

    void EndLine() {
        // Empty lines are never kept, so consecutive block boundaries make no blank lines; the
        // heading level and pending blank start fresh with the next line.
        if (!m_current.pieces.empty()) {
            m_lines.push_back(std::move(m_current));
        }
        m_current = PageLine{};
        m_blankPending = false;
    }

    const DomNode* m_focused;
    std::vector<PageLine> m_lines;
    PageLine m_current;
    int m_linkDepth = 0;
    bool m_blankPending = false;
};

}  // namespace

std::vector<PageLine> OutlineLines(const DomNode& body, const DomNode* focused) {
    Outliner outliner(focused);
    outliner.Walk(body);
    return outliner.Finish();
}

std::optional<PageOutline> OutlineOfControl(engine::sim::SimEngine& engine, HWND controlWindow) {
    engine::sim::SimBrowser* browser = engine.FindBrowser(controlWindow);
    // Null when the window is not one of the engine's controls or its top context has no document;
    // a document without a body still yields a title and an address, with no lines.
    if (browser == nullptr) {
        return std::nullopt;
    }
    const std::shared_ptr<engine::sim::SimDocument> document = browser->top().document();
    if (document == nullptr) {
        return std::nullopt;
    }
    const engine::sim::DomTree& tree = document->tree();
    PageOutline outline;
    outline.title = tree.title();
    outline.address = engine::sim::ToUtf8(browser->LocationURL());
    if (const DomNode* body = tree.body()) {
        outline.lines = OutlineLines(*body, document->focused());
    }
    return outline;
}

}  // namespace zr::tools
