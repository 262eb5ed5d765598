// The shell (ShellExecuteA), the engine's user agent (ObtainUserAgentString) and the component
// runtime's initialisation in the seam.
#include <cstring>
#include <string>

#include "platform/Shell.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/HandleValues.h"
#include "platform/sim/Machine.h"

namespace zr {
namespace {

// What ShellExecuteA returns on success: any value above 32.
constexpr ULONG_PTR kShellExecuteSuccess = 42;

std::string TextOrEmpty(LPCSTR text) {
    return text != nullptr ? text : "";
}

}  // namespace

HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT showCommand) {
    sim::Machine& machine = sim::Desktop::Current().machine();
    const std::optional<UINT> failure = machine.facts().shellExecuteFailure;
    const bool succeeded = !failure || *failure > 32;
    machine.shellLaunches().Add({owner, TextOrEmpty(operation), TextOrEmpty(file),
                                 TextOrEmpty(parameters), TextOrEmpty(directory), showCommand,
                                 succeeded});
    if (succeeded) {
        machine.RecordChange("ShellExecuteA", TextOrEmpty(file), "",
                             TextOrEmpty(operation).empty() ? "open" : TextOrEmpty(operation));
    }
    return sim::HandleFromValue<HINSTANCE>(succeeded ? kShellExecuteSuccess
                                                     : static_cast<ULONG_PTR>(*failure));
}

HRESULT ObtainUserAgentString(DWORD /*option*/, LPSTR buffer, DWORD* size) {
    if (buffer == nullptr || size == nullptr) {
        return E_INVALIDARG;
    }
    const std::optional<std::string>& userAgent =
        sim::Desktop::Current().machine().facts().userAgent;
    if (!userAgent) {
        return E_FAIL;
    }
    // The size goes in as the buffer's and comes out as the text's, with its terminating zero.
    const auto needed = static_cast<DWORD>(userAgent->size() + 1);
    const DWORD available = *size;
    *size = needed;
    if (available < needed) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(buffer, userAgent->c_str(), needed);
    return S_OK;
}

HRESULT CoInitialize(LPVOID /*reserved*/) {
    return sim::Desktop::Current().machine().comApartments().Enter() == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    sim::Desktop::Current().machine().comApartments().Leave();
}

}  // namespace zr
