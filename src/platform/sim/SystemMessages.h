// The system's English message texts for the error codes the program can meet (FormatMessageA
// with FORMAT_MESSAGE_FROM_SYSTEM), each ending with "\r\n" as Windows' texts do.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Types.h"

namespace zr::sim {

// The text for a Win32 error code or an HRESULT; an HRESULT that wraps a Win32 error
// (0x8007xxxx) has that error's text.
std::optional<std::string_view> SystemMessageText(DWORD messageId);

}  // namespace zr::sim
