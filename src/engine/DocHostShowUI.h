// The host's chance to show the engine's message and help boxes itself.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr::engine {

class DocHostShowUI {
public:
    virtual ~DocHostShowUI() = default;
    // S_OK: the host showed the message and `result` holds the button pressed; S_FALSE: the
    // engine shows its own box.
    virtual HRESULT ShowMessage(HWND window, std::u16string_view text, std::u16string_view caption,
                                DWORD type, LRESULT* result) = 0;
    // S_OK: the host showed the help; S_FALSE: the engine shows its own.
    virtual HRESULT ShowHelp(HWND window, std::u16string_view helpFile, UINT command, DWORD data,
                             const POINT& point) = 0;
};

}  // namespace zr::engine
