// Whether typing into an element edits text: the one rule both engines apply to the element that
// has the focus (the keyboard filter lets typing keys through only there).
#pragma once

#include <string_view>

namespace zr::engine {

// The input types whose field takes typed text ("text", "password", ...), compared ignoring the
// case of ASCII letters; an absent type is "text".
bool IsTextInputType(std::string_view type);

}  // namespace zr::engine
