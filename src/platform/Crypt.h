// Crypto contexts (advapi32) and base64 conversion (crypt32).
#pragma once

#include "platform/Types.h"

namespace zr {

inline constexpr DWORD PROV_RSA_FULL = 1;
inline constexpr DWORD PROV_RSA_AES = 24;
inline constexpr DWORD CRYPT_VERIFYCONTEXT = 0xF0000000;
inline constexpr DWORD CALG_MD5 = 0x00008003;
inline constexpr DWORD CALG_SHA_256 = 0x0000800C;

inline constexpr DWORD CRYPT_STRING_BASE64HEADER = 0x00000000;
inline constexpr DWORD CRYPT_STRING_BASE64 = 0x00000001;
inline constexpr DWORD CRYPT_STRING_BINARY = 0x00000002;
inline constexpr DWORD CRYPT_STRING_HEX = 0x00000004;
inline constexpr DWORD CRYPT_STRING_NOCRLF = 0x40000000;
inline constexpr DWORD CRYPT_STRING_NOCR = 0x80000000;

// Crypto provider errors (GetLastError after a failed CryptAcquireContextA/CryptReleaseContext).
inline constexpr DWORD NTE_BAD_UID = 0x80090001u;
inline constexpr DWORD NTE_BAD_FLAGS = 0x80090009u;
inline constexpr DWORD NTE_PROV_TYPE_NOT_DEF = 0x80090017u;
inline constexpr DWORD NTE_KEYSET_NOT_DEF = 0x80090019u;

BOOL CryptAcquireContextA(HCRYPTPROV* provider, LPCSTR container, LPCSTR providerName,
                          DWORD providerType, DWORD flags);
BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags);
// First call with a null `binary` for the size, second for the bytes, as on Windows.
BOOL CryptStringToBinaryA(LPCSTR text, DWORD length, DWORD flags, BYTE* binary, DWORD* size,
                          DWORD* skip, DWORD* usedFlags);
BOOL CryptBinaryToStringA(const BYTE* binary, DWORD size, DWORD flags, LPSTR text, DWORD* length);

}  // namespace zr
