// The registry functions of the seam (advapi32) over the machine's registry.
#include "platform/Registry.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"
#include "platform/sim/SeamCall.h"

namespace zr {
namespace {

sim::RegistryStore& Registry() {
    return sim::Desktop::Current().machine().registry();
}

}  // namespace

LONG RegOpenKeyA(HKEY key, LPCSTR subKey, HKEY* result) {
    return Registry().OpenKeyWithMaximumAccess(key, subKey, result);
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM access, HKEY* result) {
    // As a seam call, so that an injected fault can make it throw.
    const sim::SeamCall call("RegOpenKeyExA");
    return Registry().OpenKey(key, subKey, access, result);
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD /*reserved*/, LPSTR /*className*/,
                     DWORD /*options*/, REGSAM access, void* /*security*/, HKEY* result,
                     DWORD* disposition) {
    return Registry().CreateKey(key, subKey, access, result, disposition);
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    if (reserved != nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return Registry().QueryValue(key, valueName, type, data, dataSize);
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize) {
    const sim::SeamCall call("RegSetValueExA");
    if (reserved != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    return Registry().SetValue(key, valueName, type, data, dataSize);
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    const sim::SeamCall call("RegDeleteValueA");
    return Registry().DeleteValue(key, valueName);
}

LONG RegCloseKey(HKEY key) {
    return Registry().CloseKey(key);
}

}  // namespace zr
