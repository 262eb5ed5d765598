#include "framework/ComError.h"

#include <cstdio>

#include "platform/Kernel.h"

namespace zr {
namespace {

std::string SystemText(HRESULT result) {
    LPSTR text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(result), LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&text), 0,
        nullptr);
    std::string message;
    if (length != 0 && text != nullptr) {
        message.assign(text, length);
    }
    if (text != nullptr) {
        LocalFree(text);
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    return message;
}

}  // namespace

ComError::ComError(HRESULT result, std::string description)
    : m_result(result), m_description(std::move(description)) {}

std::string ComError::ErrorMessage() const {
    if (!m_description.empty()) {
        return m_description;
    }
    std::string message = SystemText(m_result);
    if (message.empty()) {
        char unknown[32];
        std::snprintf(unknown, sizeof unknown, "Unknown error 0x%08X",
                      static_cast<unsigned>(m_result));
        message = unknown;
    }
    return message;
}

}  // namespace zr
