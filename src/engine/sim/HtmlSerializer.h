// A node's children written back as HTML (what innerHTML reads).
#pragma once

#include <string>

namespace zr::engine::sim {

class DomNode;

std::string SerializeChildren(const DomNode& node);

}  // namespace zr::engine::sim
