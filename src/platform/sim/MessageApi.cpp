// FormatMessageA and LocalFree of the seam (kernel32).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"
#include "platform/sim/SystemMessages.h"

namespace zr {
namespace {

constexpr DWORD kMaxWidthMask = 0x000000FF;
constexpr DWORD kKnownFlags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                              FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_SYSTEM |
                              kMaxWidthMask;

// The languages the system's messages are available in: English, or whatever is the default.
bool IsAvailableLanguage(DWORD languageId) {
    return languageId == 0 || languageId == LANG_USER_DEFAULT || languageId == 0x0800 ||
           languageId == 0x0409;
}

// Expands the escapes of a message text; a numbered insert cannot be filled here (inserts are
// never passed), so it fails.
std::optional<std::string> ExpandEscapes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (std::isdigit(static_cast<unsigned char>(next)) != 0 && next != '0') {
            return std::nullopt;
        }
        switch (next) {
            case '0':
                return out;  // ends the message, without a line end
            case 'n':
                out += "\r\n";
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                out += next;  // "%%", "%.", "%!" and the like stand for the character itself
        }
    }
    return out;
}

DWORD Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                     DWORD size, void* arguments) {
    if ((flags & ~kKnownFlags) != 0 || buffer == nullptr || arguments != nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::string text;
    if ((flags & FORMAT_MESSAGE_FROM_STRING) != 0) {
        if (source == nullptr) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        text = static_cast<const char*>(source);
    } else if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0) {
        if (!IsAvailableLanguage(languageId)) {
            return Fail(ERROR_RESOURCE_LANG_NOT_FOUND);
        }
        const std::optional<std::string_view> found = sim::SystemMessageText(messageId);
        if (!found) {
            return Fail(ERROR_MR_MID_NOT_FOUND);
        }
        text = *found;
    } else {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if ((flags & FORMAT_MESSAGE_IGNORE_INSERTS) == 0) {
        std::optional<std::string> expanded = ExpandEscapes(text);
        if (!expanded) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        text = std::move(*expanded);
    }

    const auto length = static_cast<DWORD>(text.size());
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        // `buffer` really receives the address of memory that LocalFree releases.
        sim::Machine& machine = sim::Desktop::Current().machine();
        auto* memory = static_cast<char*>(
            machine.localMemory().Allocate(std::max<std::size_t>(text.size() + 1, size)));
        std::memcpy(memory, text.c_str(), text.size() + 1);
        std::memcpy(buffer, &memory, sizeof memory);
        return length;
    }
    if (size < length + 1) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return length;
}

HLOCAL LocalFree(HLOCAL memory) {
    if (memory == nullptr) {
        return nullptr;
    }
    if (!sim::Desktop::Current().machine().localMemory().Free(memory)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    return nullptr;
}

}  // namespace zr
