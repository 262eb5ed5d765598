// One page's script interpreter: a Duktape heap whose global object is the page's window. It
// runs source text and functions under protection, reads the error of a failed run, and keeps
// the script values and host objects that C++ holds on to.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Dispatch.h"

struct duk_hthread;
using duk_context = duk_hthread;

namespace zr::engine::sim {

class SimDocument;

struct ScriptError {
    std::string message;
    std::string url;
    int line = 0;
};

class ScriptContext {
public:
    // A page gets at most this much memory; beyond it allocation fails and the script gets a
    // RangeError, so that a runaway page cannot take the process down.
    static constexpr std::size_t kMemoryLimit = std::size_t{64} * 1024 * 1024;

    explicit ScriptContext(SimDocument& document);
    ~ScriptContext();
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    // The context a native function runs in.
    static ScriptContext& From(duk_context* ctx);

    duk_context* ctx() const { return m_ctx; }
    SimDocument& document() const { return m_document; }

    // Runs `source` as global code; its lines are numbered from `firstLine` and its errors carry
    // `url`. On an uncaught error returns false with the error.
    bool RunGlobalCode(std::string_view source, std::string_view url, int firstLine,
                       ScriptError* error);
    // Compiles `body` as a function of the named parameters (an event-handler attribute) and
    // leaves it on the stack; on a syntax error leaves nothing and returns false.
    bool CompileFunction(std::string_view parameters, std::string_view body, std::string_view url,
                         int firstLine, ScriptError* error);
    // Calls [function, this, arguments...] on the stack top; leaves the result (undefined after
    // an error) in their place.
    bool CallMethod(int argumentCount, ScriptError* error);
    // True while a script of this page runs (an alert's message loop may run others meanwhile).
    bool IsRunning() const { return m_depth > 0; }

    // Keeps the value at `index` alive until Release; returns its key.
    int Retain(int index);
    void PushRetained(int key);
    void Release(int key);

    // Host objects that script proxies stand for, by key.
    int Hold(std::shared_ptr<Dispatch> object);
    std::shared_ptr<Dispatch> Held(int key) const;
    void Drop(int key);

    // Reads the error value at `index` (an Error or any thrown value; for a value that is not an
    // Error, the line is that of the last throw).
    void ReadError(int index, std::string_view defaultUrl, ScriptError* error);
    // The line of the code that threw last, as the interpreter's throw hook reports it.
    void set_lastThrowLine(int line) { m_lastThrowLine = line; }

private:
    struct HeapState;
    SimDocument& m_document;
    std::unique_ptr<HeapState> m_heapState;
    duk_context* m_ctx = nullptr;
    int m_depth = 0;
    int m_nextKey = 1;
    int m_lastThrowLine = 0;
    std::map<int, std::shared_ptr<Dispatch>> m_held;
};

// Puts the interpreter's stack back to its height at construction, whichever way the scope is
// left (only for C++ code outside native functions, where leaving means returning or throwing).
class StackGuard {
public:
    explicit StackGuard(duk_context* ctx);
    ~StackGuard();
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    duk_context* m_ctx;
    int m_top;
};

// Reads property `key` of the object at `index` and pushes it (undefined when reading threw).
bool SafeGetProperty(duk_context* ctx, int index, const char* key);
// Writes the value on the stack top to property `key` of the object at `index` and pops it;
// false when writing threw. Code outside native functions touches script-visible objects only
// through these two, since a page can make any property access throw.
bool SafePutProperty(duk_context* ctx, int index, const char* key);

}  // namespace zr::engine::sim
