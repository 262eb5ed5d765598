#include "common/ResourceString.h"

#include "common/FormatText.h"
#include "platform/Kernel.h"
#include "platform/User.h"

namespace zr {

std::string LoadResourceString(UINT id) {
    char text[4096];
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    if (length <= 0) {
        return FormatText("%lu", static_cast<unsigned long>(GetLastError()));
    }
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace zr
