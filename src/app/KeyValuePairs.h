// Splitting of "key=value" pairs, used by the "url" launch form and by the page's frame options.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zr {

// Stores each key=value pair of `text` in `pairs` and returns how many pairs it stored, a
// repeated key counting each time (the later value wins). A value ends at `separator`, or,
// when it begins with a double quote, at the next double quote. Keys and values are trimmed of
// white space; keys compare exactly.
int ParseKeyValuePairs(std::map<std::string, std::string>& pairs, std::string_view text,
                       char separator);

}  // namespace zr
