#include "engine/webbrowser/AutomationText.h"

#include <cstring>

namespace zr::engine::webbrowser {

static_assert(sizeof(OLECHAR) == sizeof(char16_t), "automation text is UTF-16");

Bstr::Bstr(std::u16string_view text)
    : m_text(::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                 static_cast<UINT>(text.size()))) {}

Bstr::~Bstr() {
    ::SysFreeString(m_text);
}

BSTR* Bstr::Receive() {
    ::SysFreeString(m_text);
    m_text = nullptr;
    return &m_text;
}

std::u16string Bstr::Text() const {
    return m_text != nullptr ? TextOf(m_text, ::SysStringLen(m_text)) : std::u16string();
}

std::u16string TextOf(const OLECHAR* text) {
    if (text == nullptr) {
        return {};
    }
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

std::u16string TextOf(BSTR text, UINT length) {
    if (text == nullptr) {
        return {};
    }
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

const OLECHAR* AsOleText(const std::u16string& text) {
    return reinterpret_cast<const OLECHAR*>(text.c_str());
}

OLECHAR* TaskAllocatedCopy(std::u16string_view text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(OLECHAR);
    auto* copy = static_cast<OLECHAR*>(::CoTaskMemAlloc(bytes));
    if (copy != nullptr) {
        std::memcpy(copy, text.data(), text.size() * sizeof(OLECHAR));
        copy[text.size()] = 0;
    }
    return copy;
}

}  // namespace zr::engine::webbrowser
