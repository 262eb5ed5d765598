#include "engine/sim/HtmlSerializer.h"

#include <string_view>
#include <vector>

#include "engine/sim/DomNode.h"

namespace zr::engine::sim {
namespace {

bool IsVoidElement(std::string_view tag) {
    static constexpr std::string_view kVoid[] = {"area",  "base",   "br",    "col",  "embed",
                                                 "hr",    "img",    "input", "link", "meta",
                                                 "param", "source", "track", "wbr"};
    for (std::string_view name : kVoid) {
        if (name == tag) {
            return true;
        }
    }
    return false;
}

bool KeepsRawText(std::string_view tag) {
    return tag == "script" || tag == "style" || tag == "xmp" || tag == "plaintext";
}

void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += attribute ? "<" : "&lt;";
                break;
            case '>':
                out += attribute ? ">" : "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            default:
                out.push_back(c);
        }
    }
}

}  // namespace

std::string SerializeChildren(const DomNode& node) {
    std::string out;
    // Each entry is a node to open, or (second == true) an element to close.
    std::vector<std::pair<const DomNode*, bool>> pending;
    for (auto child = node.children().rbegin(); child != node.children().rend(); ++child) {
        pending.emplace_back(*child, false);
    }
    while (!pending.empty()) {
        auto [current, closing] = pending.back();
        pending.pop_back();
        if (closing) {
            out += "</" + current->tag() + ">";
            continue;
        }
        switch (current->kind()) {
            case DomNodeKind::Text: {
                const DomNode* parent = current->parent();
                if (parent != nullptr && KeepsRawText(parent->tag())) {
                    out += current->data();
                } else {
                    AppendEscaped(out, current->data(), false);
                }
                break;
            }
            case DomNodeKind::Comment:
                out += "<!--" + current->data() + "-->";
                break;
            case DomNodeKind::Element: {
                out += "<" + current->tag();
                for (const auto& [name, value] : current->attributes()) {
                    out += " " + name + "=\"";
                    AppendEscaped(out, value, true);
                    out += "\"";
                }
                out += ">";
                if (IsVoidElement(current->tag())) {
                    break;
                }
                pending.emplace_back(current, true);
                const auto& children = current->children();
                for (auto child = children.rbegin(); child != children.rend(); ++child) {
                    pending.emplace_back(*child, false);
                }
                break;
            }
            case DomNodeKind::Document:
                break;
        }
    }
    return out;
}

}  // namespace zr::engine::sim
