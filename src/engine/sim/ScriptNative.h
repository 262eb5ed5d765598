// Native functions of the script engine. The interpreter reports errors by jumping out of C
// code, past C++ destructors, so every native function runs its body inside Native<>, where a
// script error is a C++ exception; the error is raised in the interpreter only after the body's
// objects are gone.
#pragma once

#include <duktape.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zr::engine::sim {

// Thrown inside a native function body: becomes a script TypeError with this message.
class ScriptException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

template <duk_ret_t (*Body)(duk_context*)>
duk_ret_t RunNativeBody(duk_context* ctx, char* message, std::size_t size) {
    try {
        return Body(ctx);
    } catch (const std::exception& error) {
        std::snprintf(message, size, "%s", error.what());
    } catch (...) {
        std::snprintf(message, size, "%s", "unexpected failure in the host");
    }
    return 0;
}

}  // namespace detail

template <duk_ret_t (*Body)(duk_context*)>
duk_ret_t Native(duk_context* ctx) {
    char message[512] = {0};
    const duk_ret_t result = detail::RunNativeBody<Body>(ctx, message, sizeof message);
    if (message[0] != '\0') {
        return duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s", message);
    }
    return result;
}

// The argument as text, converted the way the interpreter converts (String(value)); a
// conversion that throws gives the error's text instead of escaping.
inline std::string ArgumentText(duk_context* ctx, duk_idx_t index) {
    if (!duk_is_valid_index(ctx, index)) {
        return "undefined";
    }
    duk_size_t length = 0;
    const char* text = duk_safe_to_lstring(ctx, index, &length);
    return std::string(text != nullptr ? text : "", length);
}

inline void PushText(duk_context* ctx, std::string_view text) {
    duk_push_lstring(ctx, text.data(), text.size());
}

}  // namespace zr::engine::sim
