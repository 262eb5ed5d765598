#include "app/KeyValuePairs.h"

#include "framework/TextTrim.h"

namespace zr {

int ParseKeyValuePairs(std::map<std::string, std::string>& pairs, std::string_view text,
                       char separator) {
    int count = 0;
    std::string_view rest = text;
    for (std::size_t equals = rest.find('='); equals != std::string_view::npos;
         equals = rest.find('=')) {
        const std::string key(Trim(rest.substr(0, equals)));
        rest = TrimLeft(rest.substr(equals + 1));

        char end = separator;
        if (!rest.empty() && rest.front() == '"') {
            rest.remove_prefix(1);
            end = '"';
        }
        std::string_view value = rest;
        if (const std::size_t found = rest.find(end); found != std::string_view::npos) {
            value = rest.substr(0, found);
            rest.remove_prefix(found + 1);
        }
        // Without its end character the value is the whole rest, which stays to be scanned
        // for a further pair; every pass still consumes at least one "=", so this ends.
        pairs[key] = std::string(Trim(value));
        ++count;
    }
    return count;
}

}  // namespace zr
