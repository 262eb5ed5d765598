#include "framework/AfxLoadString.h"

#include "framework/AfxWndClass.h"
#include "platform/User.h"

namespace zr {

BOOL AfxLoadString(UINT id, std::string& text) {
    // The string table holds texts of at most 4097 characters.
    char buffer[4098];
    const int length = LoadStringA(AfxGetResourceHandle(), id, buffer, sizeof buffer);
    if (length <= 0) {
        text.clear();
        return FALSE;
    }
    text.assign(buffer, static_cast<std::size_t>(length));
    return TRUE;
}

std::string AfxLoadString(UINT id) {
    std::string text;
    AfxLoadString(id, text);
    return text;
}

}  // namespace zr
