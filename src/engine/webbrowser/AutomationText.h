// Wide text between the engine interface (char16_t) and the automation layer (BSTR, OLECHAR).
#pragma once

#include <string>
#include <string_view>

#include "engine/webbrowser/ComHeaders.h"

namespace zr::engine::webbrowser {

// A string the automation layer allocated; freed with the holder.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text);
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr();

    BSTR Get() const { return m_text; }
    BSTR* Receive();
    std::u16string Text() const;

private:
    BSTR m_text = nullptr;
};

// Text of a string the caller owns; a null pointer reads as empty.
std::u16string TextOf(const OLECHAR* text);
std::u16string TextOf(BSTR text, UINT length);
const OLECHAR* AsOleText(const std::u16string& text);
// A copy in memory of the task allocator, for out parameters the callee must free.
OLECHAR* TaskAllocatedCopy(std::u16string_view text);

}  // namespace zr::engine::webbrowser
