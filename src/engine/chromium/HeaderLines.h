// Request headers between the host's header text ("Name: value\r\n" lines) and the browser's
// header list, which holds one value per name.
#pragma once

#include <string>
#include <string_view>

#include "engine/chromium/DevToolsEvents.h"

namespace zr::engine::chromium {

// The lines that have a name and a colon, values without their surrounding blanks.
HeaderList ParseHeaderLines(std::string_view text);

// The request's own headers plus the host's: a name the host gives replaces the request's, and
// of the host's lines with one name the first counts (the browser sends one value per name, so
// a page's own multipart type outlives the form type the host appends after it).
HeaderList MergeHeaders(const HeaderList& original, const HeaderList& added);

// The header text a page's own navigation reports: its body's Content-Type line, if it posts.
std::string ReportedHeaderText(const HeaderList& headers, bool posts);

}  // namespace zr::engine::chromium
