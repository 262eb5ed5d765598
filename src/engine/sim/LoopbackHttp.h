// Real HTTP to a server on this machine's loopback interface, so that a test's server sees the
// request line, the headers and the body exactly as the browser sends them.
#pragma once

#include "engine/sim/HttpMessage.h"

namespace zr::engine::sim {

class Url;

// Sends one request (no redirections followed). A failure to connect or to read gives a
// response with status 0 and an INET_E_ transport error.
HttpResponse SendOverLoopback(const HttpRequest& request, const Url& url);

}  // namespace zr::engine::sim
