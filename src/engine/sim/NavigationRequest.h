// One navigation as the engine carries it from the asking (a link, a form, the host's
// Navigate2, history) to the page's arrival.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr::engine::sim {

enum class HistoryAction {
    Push,      // a new entry after the current one
    Replace,   // the current entry is replaced (location.replace, navNoHistory)
    Traverse,  // moving to an existing entry (back)
    None,      // no change (frames, reload)
};

struct NavigationRequest {
    std::string url;
    std::string method = "GET";
    std::string body;     // the exact bytes to post; empty for a GET
    std::string headers;  // header text, "Name: value\r\n" lines
    LONG flags = 0;
    // The target frame name reported to BeforeNavigate2.
    std::string reportedTarget;
    HistoryAction history = HistoryAction::Push;
    int historyIndex = -1;  // the entry moved to, for Traverse
    bool raiseBeforeNavigate = true;
};

}  // namespace zr::engine::sim
