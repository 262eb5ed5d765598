// Which navigations of the main view are refused outright and which go on untouched, without the
// extra request headers. Both lists hold lower-case entries matched anywhere in the address
// before its first "?".
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace zr {

inline constexpr std::array<std::string_view, 1> RefusedUrlList = {"mailto:"};

// The last three are outside services that exam pages embed (formula typesetting, lecture
// videos, a reading aid); their pages load as any browser would load them.
inline constexpr std::array<std::string_view, 5> PassThroughUrlList = {
    "about:blank", "javascript:", "mathglyph-cdn.net", "lecturestream-video.com",
    "readaloud-assist.org"};

// True when an entry of `list` occurs in the lower-cased part of `url` before its first "?".
bool UrlMatchesList(std::string_view url, std::span<const std::string_view> list);

bool IsRefusedURL(std::string_view url);
bool IsPassThroughURL(std::string_view url);

}  // namespace zr
