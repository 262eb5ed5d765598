#include "engine/sim/ScriptContext.h"

#include <duktape.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zr::engine::sim {
namespace {

constexpr const char* kRetainedKey =
    "\xFF"
    "retained";

// Every allocation carries its size in front, so that the heap's use can be counted.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// The interpreter's hook for every value about to be thrown (Duktape.errThrow): it remembers the
// line of the code that threw, since a thrown value that is not an Error (a string, a number)
// carries none. The hook is -1 on the call stack, the code that threw -2.
duk_ret_t RememberThrowingLine(duk_context* ctx) {
    duk_inspect_callstack_entry(ctx, -2);
    int line = 0;
    if (duk_is_object(ctx, -1)) {
        duk_get_prop_string(ctx, -1, "lineNumber");
        line = duk_get_int_default(ctx, -1, 0);
    }
    ScriptContext::From(ctx).set_lastThrowLine(line);
    duk_set_top(ctx, 1);
    return 1;  // the thrown value, unchanged
}

}  // namespace

struct ScriptContext::HeapState {
    ScriptContext* owner = nullptr;
    std::size_t used = 0;

    static void* Allocate(void* udata, duk_size_t size) {
        auto* state = static_cast<HeapState*>(udata);
        if (size > kMemoryLimit - state->used) {
            return nullptr;
        }
        auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
        if (block == nullptr) {
            return nullptr;
        }
        std::memcpy(block, &size, sizeof size);
        state->used += size;
        return block + kHeader;
    }

    static void* Reallocate(void* udata, void* pointer, duk_size_t size) {
        if (pointer == nullptr) {
            return Allocate(udata, size);
        }
        auto* state = static_cast<HeapState*>(udata);
        auto* block = static_cast<unsigned char*>(pointer) - kHeader;
        std::size_t old = 0;
        std::memcpy(&old, block, sizeof old);
        if (size > old && size - old > kMemoryLimit - state->used) {
            return nullptr;
        }
        if (size == 0) {
            Free(udata, pointer);
            return nullptr;
        }
        auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
        if (grown == nullptr) {
            return nullptr;
        }
        std::memcpy(grown, &size, sizeof size);
        state->used = state->used - old + size;
        return grown + kHeader;
    }

    static void Free(void* udata, void* pointer) {
        if (pointer == nullptr) {
            return;
        }
        auto* state = static_cast<HeapState*>(udata);
        auto* block = static_cast<unsigned char*>(pointer) - kHeader;
        std::size_t size = 0;
        std::memcpy(&size, block, sizeof size);
        state->used -= size;
        std::free(block);
    }

    // Only reached for an error outside every protected call, which the engine never makes.
    static void Fatal(void* /*udata*/, const char* message) {
        std::fprintf(stderr, "script interpreter: fatal error: %s\n",
                     message != nullptr ? message : "?");
        std::abort();
    }
};

ScriptContext::ScriptContext(SimDocument& document)
    : m_document(document), m_heapState(std::make_unique<HeapState>()) {
    m_heapState->owner = this;
    m_ctx = duk_create_heap(&HeapState::Allocate, &HeapState::Reallocate, &HeapState::Free,
                            m_heapState.get(), &HeapState::Fatal);
    if (m_ctx == nullptr) {
        HeapState::Fatal(nullptr, "cannot create a heap");
    }
    duk_push_global_stash(m_ctx);
    duk_push_bare_object(m_ctx);
    duk_put_prop_string(m_ctx, -2, kRetainedKey);
    duk_pop(m_ctx);
    duk_get_global_string(m_ctx, "Duktape");
    duk_push_c_function(m_ctx, &RememberThrowingLine, 1);
    duk_put_prop_string(m_ctx, -2, "errThrow");
    duk_pop(m_ctx);
}

ScriptContext::~ScriptContext() {
    duk_destroy_heap(m_ctx);
}

ScriptContext& ScriptContext::From(duk_context* ctx) {
    duk_memory_functions functions{};
    duk_get_memory_functions(ctx, &functions);
    return *static_cast<HeapState*>(functions.udata)->owner;
}

bool ScriptContext::RunGlobalCode(std::string_view source, std::string_view url, int firstLine,
                                  ScriptError* error) {
    // Blank lines in front make the interpreter's line numbers those of the page.
    std::string padded(static_cast<std::size_t>(firstLine > 1 ? firstLine - 1 : 0), '\n');
    padded.append(source);
    duk_push_lstring(m_ctx, url.data(), url.size());
    if (duk_pcompile_lstring_filename(m_ctx, 0, padded.data(), padded.size()) != 0) {
        ReadError(-1, url, error);
        duk_pop(m_ctx);
        return false;
    }
    ++m_depth;
    const duk_int_t rc = duk_pcall(m_ctx, 0);
    --m_depth;
    if (rc != DUK_EXEC_SUCCESS) {
        ReadError(-1, url, error);
    }
    duk_pop(m_ctx);
    return rc == DUK_EXEC_SUCCESS;
}

bool ScriptContext::CompileFunction(std::string_view parameters, std::string_view body,
                                    std::string_view url, int firstLine, ScriptError* error) {
    std::string source(static_cast<std::size_t>(firstLine > 1 ? firstLine - 1 : 0), '\n');
    source += "function anonymous(";
    source.append(parameters);
    source += ") {";
    source.append(body);
    source += "\n}";
    duk_push_lstring(m_ctx, url.data(), url.size());
    if (duk_pcompile_lstring_filename(m_ctx, DUK_COMPILE_FUNCTION, source.data(), source.size()) !=
        0) {
        ReadError(-1, url, error);
        duk_pop(m_ctx);
        return false;
    }
    return true;
}

bool ScriptContext::CallMethod(int argumentCount, ScriptError* error) {
    ++m_depth;
    const duk_int_t rc = duk_pcall_method(m_ctx, argumentCount);
    --m_depth;
    if (rc != DUK_EXEC_SUCCESS) {
        ReadError(-1, "", error);
        duk_pop(m_ctx);
        duk_push_undefined(m_ctx);
        return false;
    }
    return true;
}

int ScriptContext::Retain(int index) {
    const duk_idx_t value = duk_normalize_index(m_ctx, index);
    const int key = m_nextKey++;
    duk_push_global_stash(m_ctx);
    duk_get_prop_string(m_ctx, -1, kRetainedKey);
    duk_dup(m_ctx, value);
    duk_put_prop_index(m_ctx, -2, static_cast<duk_uarridx_t>(key));
    duk_pop_2(m_ctx);
    return key;
}

void ScriptContext::PushRetained(int key) {
    duk_push_global_stash(m_ctx);
    duk_get_prop_string(m_ctx, -1, kRetainedKey);
    duk_get_prop_index(m_ctx, -1, static_cast<duk_uarridx_t>(key));
    duk_remove(m_ctx, -2);
    duk_remove(m_ctx, -2);
}

void ScriptContext::Release(int key) {
    duk_push_global_stash(m_ctx);
    duk_get_prop_string(m_ctx, -1, kRetainedKey);
    duk_del_prop_index(m_ctx, -1, static_cast<duk_uarridx_t>(key));
    duk_pop_2(m_ctx);
}

int ScriptContext::Hold(std::shared_ptr<Dispatch> object) {
    const int key = m_nextKey++;
    m_held.emplace(key, std::move(object));
    return key;
}

std::shared_ptr<Dispatch> ScriptContext::Held(int key) const {
    auto found = m_held.find(key);
    return found == m_held.end() ? nullptr : found->second;
}

void ScriptContext::Drop(int key) {
    m_held.erase(key);
}

void ScriptContext::ReadError(int index, std::string_view defaultUrl, ScriptError* error) {
    if (error == nullptr) {
        return;
    }
    const duk_idx_t value = duk_normalize_index(m_ctx, index);
    error->url = std::string(defaultUrl);
    error->line = 0;
    if (duk_is_object(m_ctx, value)) {
        SafeGetProperty(m_ctx, value, "message");
        if (duk_is_string(m_ctx, -1)) {
            error->message = duk_get_string(m_ctx, -1);
        } else {
            duk_dup(m_ctx, value);
            error->message = duk_safe_to_string(m_ctx, -1);
            duk_pop(m_ctx);
        }
        duk_pop(m_ctx);
        SafeGetProperty(m_ctx, value, "lineNumber");
        if (duk_is_number(m_ctx, -1)) {
            error->line = duk_get_int(m_ctx, -1);
        }
        duk_pop(m_ctx);
        SafeGetProperty(m_ctx, value, "fileName");
        if (duk_is_string(m_ctx, -1) && duk_get_length(m_ctx, -1) > 0) {
            error->url = duk_get_string(m_ctx, -1);
        }
        duk_pop(m_ctx);
    } else {
        duk_dup(m_ctx, value);
        error->message = duk_safe_to_string(m_ctx, -1);
        duk_pop(m_ctx);
        error->line = m_lastThrowLine;
    }
}

namespace {

duk_ret_t GetPropertyUnprotected(duk_context* ctx, void* key) {
    duk_get_prop_string(ctx, -1, static_cast<const char*>(key));
    return 1;
}

duk_ret_t PutPropertyUnprotected(duk_context* ctx, void* key) {
    duk_put_prop_string(ctx, -2, static_cast<const char*>(key));
    return 0;
}

}  // namespace

StackGuard::StackGuard(duk_context* ctx) : m_ctx(ctx), m_top(duk_get_top(ctx)) {}

StackGuard::~StackGuard() {
    duk_set_top(m_ctx, m_top);
}

bool SafeGetProperty(duk_context* ctx, int index, const char* key) {
    duk_dup(ctx, index);
    if (duk_safe_call(ctx, GetPropertyUnprotected, const_cast<char*>(key), 1, 1) != 0) {
        duk_pop(ctx);
        duk_push_undefined(ctx);
        return false;
    }
    return true;
}

bool SafePutProperty(duk_context* ctx, int index, const char* key) {
    const duk_idx_t object = duk_normalize_index(ctx, index);
    duk_dup(ctx, object);
    duk_swap_top(ctx, -2);
    const bool written =
        duk_safe_call(ctx, PutPropertyUnprotected, const_cast<char*>(key), 2, 1) == 0;
    duk_pop(ctx);
    return written;
}

}  // namespace zr::engine::sim
