// The crypto seam of the simulated desktop: verify-only provider contexts (advapi32) and base64
// conversion (crypt32) with the Windows conventions: a null buffer asks for the size, a short
// buffer fails with ERROR_MORE_DATA, bad input with ERROR_INVALID_DATA.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Crypt.h"
#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kBase64LineLength = 64;
constexpr DWORD kStringFormatMask = 0x0FFFFFFF;

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

int Base64Value(char c) {
    const std::size_t found = kBase64Alphabet.find(c);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

bool IsBase64WhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Decodes base64 without headers. White space is skipped; padding may be left out; "=" on a
// group boundary ends the data; anything after padding but more "=" is invalid, and so is a
// group of one character, which cannot hold a byte.
DWORD DecodeBase64(std::string_view text, std::vector<BYTE>& bytes) {
    std::vector<int> sextets;
    std::size_t padding = 0;
    for (const char c : text) {
        if (IsBase64WhiteSpace(c)) {
            continue;
        }
        if (c == '=') {
            if ((sextets.size() + padding) % 4 == 0) {
                break;
            }
            ++padding;
            if ((sextets.size() + padding) % 4 == 0) {
                break;
            }
            continue;
        }
        const int value = Base64Value(c);
        if (value < 0 || padding > 0) {
            return ERROR_INVALID_DATA;
        }
        sextets.push_back(value);
    }
    if ((padding > 0 && (sextets.size() + padding) % 4 != 0) || sextets.size() % 4 == 1) {
        return ERROR_INVALID_DATA;
    }
    bytes.clear();
    for (std::size_t i = 0; i < sextets.size(); i += 4) {
        const std::size_t count = std::min<std::size_t>(4, sextets.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            group = (group << 6) | static_cast<std::uint32_t>(j < count ? sextets[i + j] : 0);
        }
        for (std::size_t j = 0; j + 1 < count; ++j) {
            bytes.push_back(static_cast<BYTE>(group >> (16 - 8 * j)));
        }
    }
    return ERROR_SUCCESS;
}

std::string EncodeBase64(const BYTE* binary, DWORD size, DWORD flags) {
    std::string encoded;
    for (DWORD i = 0; i < size; i += 3) {
        const DWORD count = std::min<DWORD>(3, size - i);
        std::uint32_t group = 0;
        for (DWORD j = 0; j < 3; ++j) {
            group = (group << 8) | (j < count ? binary[i + j] : 0u);
        }
        for (DWORD j = 0; j < 4; ++j) {
            encoded += j <= count ? kBase64Alphabet[(group >> (18 - 6 * j)) & 0x3F] : '=';
        }
    }
    if ((flags & CRYPT_STRING_NOCRLF) != 0) {
        return encoded;
    }
    const std::string_view lineEnd = (flags & CRYPT_STRING_NOCR) != 0 ? "\n" : "\r\n";
    std::string lines;
    for (std::size_t i = 0; i < encoded.size(); i += kBase64LineLength) {
        lines += encoded.substr(i, kBase64LineLength);
        lines += lineEnd;
    }
    return lines;
}

}  // namespace

BOOL CryptAcquireContextA(HCRYPTPROV* provider, LPCSTR container, LPCSTR providerName,
                          DWORD providerType, DWORD flags) {
    if (provider == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (providerType != PROV_RSA_FULL && providerType != PROV_RSA_AES) {
        return Fail(NTE_PROV_TYPE_NOT_DEF);
    }
    if (providerName != nullptr) {
        return Fail(NTE_KEYSET_NOT_DEF);  // only the type's default provider is installed
    }
    if ((flags & ~CRYPT_VERIFYCONTEXT) != 0) {
        return Fail(NTE_BAD_FLAGS);
    }
    if ((flags & CRYPT_VERIFYCONTEXT) == 0 || container != nullptr) {
        return Fail(NTE_BAD_KEYSET);  // the simulated machine has no key containers
    }
    sim::Desktop& desktop = sim::Desktop::Current();
    if (const auto refusal = desktop.machine().facts().cryptoContextFailure) {
        return Fail(*refusal);
    }
    *provider = desktop.cryptoProviders().Acquire();
    return TRUE;
}

BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags) {
    if (flags != 0) {
        return Fail(NTE_BAD_FLAGS);
    }
    if (!sim::Desktop::Current().cryptoProviders().Release(provider)) {
        return Fail(NTE_BAD_UID);
    }
    return TRUE;
}

BOOL CryptStringToBinaryA(LPCSTR text, DWORD length, DWORD flags, BYTE* binary, DWORD* size,
                          DWORD* skip, DWORD* usedFlags) {
    if (text == nullptr || size == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (flags != CRYPT_STRING_BASE64) {
        return Fail(ERROR_INVALID_PARAMETER);  // the other formats are not simulated
    }
    const std::string_view input(text, length != 0 ? length : std::strlen(text));
    std::vector<BYTE> bytes;
    if (const DWORD error = DecodeBase64(input, bytes); error != ERROR_SUCCESS) {
        return Fail(error);
    }
    const auto needed = static_cast<DWORD>(bytes.size());
    if (binary != nullptr) {
        if (*size < needed) {
            *size = needed;
            return Fail(ERROR_MORE_DATA);
        }
        std::copy(bytes.begin(), bytes.end(), binary);
    }
    *size = needed;
    if (skip != nullptr) {
        *skip = 0;
    }
    if (usedFlags != nullptr) {
        *usedFlags = CRYPT_STRING_BASE64;
    }
    return TRUE;
}

BOOL CryptBinaryToStringA(const BYTE* binary, DWORD size, DWORD flags, LPSTR text, DWORD* length) {
    if ((binary == nullptr && size != 0) || length == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if ((flags & kStringFormatMask) != CRYPT_STRING_BASE64) {
        return Fail(ERROR_INVALID_PARAMETER);  // the other formats are not simulated
    }
    const std::string encoded = EncodeBase64(binary, size, flags);
    const auto withTerminator = static_cast<DWORD>(encoded.size() + 1);
    if (text == nullptr) {
        *length = withTerminator;
        return TRUE;
    }
    if (*length < withTerminator) {
        *length = withTerminator;
        return Fail(ERROR_MORE_DATA);
    }
    std::memcpy(text, encoded.c_str(), withTerminator);
    *length = withTerminator - 1;
    return TRUE;
}

}  // namespace zr
