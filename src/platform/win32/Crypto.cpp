// Crypto contexts (advapi32) and base64 text (crypt32).
#include "platform/Crypt.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::ToWindows;

static_assert(std::is_same_v<HCRYPTPROV, ::HCRYPTPROV>, "a provider is a ULONG_PTR on both sides");

BOOL CryptAcquireContextA(HCRYPTPROV* provider, LPCSTR container, LPCSTR providerName,
                          DWORD providerType, DWORD flags) {
    return ::CryptAcquireContextA(provider, container, providerName, providerType, flags);
}

BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags) {
    return ::CryptReleaseContext(provider, flags);
}

BOOL CryptStringToBinaryA(LPCSTR text, DWORD length, DWORD flags, BYTE* binary, DWORD* size,
                          DWORD* skip, DWORD* usedFlags) {
    return ::CryptStringToBinaryA(text, length, flags, binary, ToWindows(size), ToWindows(skip),
                                  ToWindows(usedFlags));
}

BOOL CryptBinaryToStringA(const BYTE* binary, DWORD size, DWORD flags, LPSTR text, DWORD* length) {
    return ::CryptBinaryToStringA(binary, size, flags, text, ToWindows(length));
}

}  // namespace zr
