// HTML text (UTF-8) into a node tree, with the HTML parsing rules of the gumbo parser.
#pragma once

#include <memory>
#include <string_view>

namespace zr::engine::sim {

class DomNode;
class DomTree;

std::unique_ptr<DomTree> ParseHtmlDocument(std::string_view html);

// Parses `html` as the content of `parent` (what an innerHTML assignment does) and appends the
// nodes to it.
void ParseHtmlFragment(DomTree& tree, DomNode& parent, std::string_view html);

}  // namespace zr::engine::sim
