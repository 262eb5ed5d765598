#include "browser/NavigationPolicy.h"

#include <string>

#include "common/TextCase.h"

namespace zr {

bool UrlMatchesList(std::string_view url, std::span<const std::string_view> list) {
    // A "mailto:" in a query value is data, not where the link goes.
    const std::string beforeQuery = LowerCase(url.substr(0, url.find('?')));
    if (beforeQuery.empty()) {
        return false;
    }
    for (const std::string_view entry : list) {
        if (beforeQuery.find(entry) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool IsRefusedURL(std::string_view url) {
    return UrlMatchesList(url, RefusedUrlList);
}

bool IsPassThroughURL(std::string_view url) {
    return UrlMatchesList(url, PassThroughUrlList);
}

}  // namespace zr
