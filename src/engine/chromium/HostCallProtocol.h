// The requests a page's injected script makes to the host, and the answers (see PageScript.h):
// decoding a request body, and values between script tags and the engine's variants.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Variant.h"
#include "engine/chromium/DevToolsMessage.h"
#include "platform/Types.h"

namespace zr::engine::chromium {

struct HostCall {
    enum class Op { Unknown, Start, Lookup, Call, Put };
    Op op = Op::Unknown;
    std::string name;           // lookup, call, put
    std::vector<Variant> args;  // call
    Variant value;              // put
    std::string url;            // start
    bool top = false;           // start: the document is the top-level page's
    std::string frameName;      // start
};

// The request body as the page sent it; an unreadable body is an Unknown call.
HostCall DecodeHostCall(std::string_view body);

// {"t": ...} to a variant: numbers as the control hands them (whole 32-bit values as integers,
// others as their script text); anything unreadable is empty.
Variant VariantFromTagged(const Json& tagged);
// A variant as the page's script receives it (an object becomes {"t":"o"}).
Json TaggedFromVariant(const Variant& value);

}  // namespace zr::engine::chromium
