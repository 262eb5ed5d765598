#include "engine/sim/HtmlParser.h"

#include <gumbo.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/sim/DomTree.h"

namespace zr::engine::sim {
namespace {

std::string TagName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        return gumbo_normalized_tagname(element.tag);
    }
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return std::string(piece.data != nullptr ? piece.data : "", piece.length);
}

DomNode* Convert(DomTree& tree, const GumboNode& node) {
    switch (node.type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& element = node.v.element;
            DomNode* converted = tree.CreateElement(TagName(element));
            converted->set_line(static_cast<int>(element.start_pos.line));
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                const auto* attribute =
                    static_cast<const GumboAttribute*>(element.attributes.data[i]);
                if (!converted->HasAttribute(attribute->name)) {
                    converted->SetAttribute(attribute->name, attribute->value);
                }
            }
            return converted;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE: {
            DomNode* text = tree.CreateText(node.v.text.text);
            text->set_line(static_cast<int>(node.v.text.start_pos.line));
            return text;
        }
        case GUMBO_NODE_COMMENT:
            return tree.CreateComment(node.v.text.text);
        case GUMBO_NODE_DOCUMENT:
            break;
    }
    return nullptr;
}

const GumboVector* ChildrenOf(const GumboNode& node) {
    switch (node.type) {
        case GUMBO_NODE_DOCUMENT:
            return &node.v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return &node.v.element.children;
        default:
            return nullptr;
    }
}

// Copies the children of `source` below `target`, breadth by breadth, without recursion.
void CopyChildren(DomTree& tree, const GumboNode& source, DomNode& target) {
    std::vector<std::pair<const GumboNode*, DomNode*>> pending{{&source, &target}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        const GumboVector* children = ChildrenOf(*from);
        if (children == nullptr) {
            continue;
        }
        for (unsigned i = 0; i < children->length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children->data[i]);
            DomNode* converted = Convert(tree, *child);
            if (converted == nullptr) {
                continue;
            }
            to->AppendChild(converted);
            pending.emplace_back(child, converted);
        }
    }
}

class GumboParse {
public:
    GumboParse(const GumboOptions& options, std::string_view html)
        : m_options(options),
          m_output(gumbo_parse_with_options(&m_options, html.data(), html.size())) {}
    ~GumboParse() { gumbo_destroy_output(&m_options, m_output); }
    GumboParse(const GumboParse&) = delete;
    GumboParse& operator=(const GumboParse&) = delete;
    const GumboOutput& output() const { return *m_output; }

private:
    GumboOptions m_options;
    GumboOutput* m_output;
};

}  // namespace

std::unique_ptr<DomTree> ParseHtmlDocument(std::string_view html) {
    auto tree = std::make_unique<DomTree>();
    GumboParse parse(kGumboDefaultOptions, html);
    CopyChildren(*tree, *parse.output().document, *tree->document());
    return tree;
}

void ParseHtmlFragment(DomTree& tree, DomNode& parent, std::string_view html) {
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    GumboParse parse(options, html);
    // A fragment's nodes sit below the parser's own <html> root.
    CopyChildren(tree, *parse.output().root, parent);
}

}  // namespace zr::engine::sim
