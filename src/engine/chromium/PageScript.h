// The script the engine puts into every new document before the page's own scripts run, and the
// small protocol it speaks with the host: synchronous requests to a reserved path, which the
// engine intercepts and answers itself (they never reach a server, and the page's content
// security policy does not apply to them).
//
// Each request's body is a JSON object with "op":
//   "start"  {url, top, name}  a new document exists (the engine's navigate-complete)
//   "lookup" {name}            does window.external have this member?  -> {found}
//   "call"   {name, args}      call it (method and property at once)   -> {value} or {error}
//   "put"    {name, value}     assign it                               -> {} or {error}
// Every answer may carry "run": script the host ran in this document meanwhile (while the page
// waited for it), which the page runs before the call returns.
//
// Values travel tagged: {"t":"e"} nothing, {"t":"b","v":true}, {"t":"i","v":12},
// {"t":"n","v":"0.5"} (a script number as the script writes it), {"t":"s","v":"text"},
// {"t":"o"} (an object, which the page sees as null).
#pragma once

#include <string>
#include <string_view>

namespace zr::engine::chromium {

// The path below which the page's requests are the host's; `token` makes it the engine's own.
std::string ReservedPath(std::string_view token);
// Whether a request's address is one of them.
bool IsReservedRequest(std::string_view url, std::string_view token);

// The script run in every new document: defines window.external (fixed, not replaceable by the
// page) and announces the document to the host.
std::string NewDocumentScript(std::string_view token);

// An expression giving the focused element of the document as {tag, id, type, editable}, or
// null before the document has a body.
std::string_view ActiveElementExpression();

}  // namespace zr::engine::chromium
