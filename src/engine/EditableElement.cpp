#include "engine/EditableElement.h"

#include <algorithm>
#include <iterator>

namespace zr::engine {

bool IsTextInputType(std::string_view type) {
    static constexpr std::string_view kTextTypes[] = {"text", "password", "search", "email",
                                                      "url",  "tel",      "number"};
    if (type.empty()) {
        return true;
    }
    const auto same = [type](std::string_view known) {
        return std::equal(known.begin(), known.end(), type.begin(), type.end(), [](char a, char b) {
            const auto lower = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            };
            return lower(a) == lower(b);
        });
    };
    return std::any_of(std::begin(kTextTypes), std::end(kTextTypes), same);
}

}  // namespace zr::engine
