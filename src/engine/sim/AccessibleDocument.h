// How the simulated engine hands a document to the accessibility library: the window answering
// "WM_HTML_GETOBJECT" registers it with the simulated machine, and ObjectFromLresult gives out
// one reference, a heap-held shared pointer, which DocumentFromAccessibleObject takes back.
#pragma once

#include <memory>

#include "platform/Types.h"

namespace zr::engine {
class HtmlDocument;
}

namespace zr::engine::sim {

class SimBrowser;

// The LRESULT that answers "WM_HTML_GETOBJECT" for the browser's current document (0 when it
// has none).
LRESULT RegisterAccessibleDocument(SimBrowser& browser);
// Takes over the reference ObjectFromLresult handed out.
std::shared_ptr<HtmlDocument> TakeAccessibleDocument(void* object);

}  // namespace zr::engine::sim
