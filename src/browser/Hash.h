// The keyed hash of the security code, and the exception it throws.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/Types.h"

namespace zr::AR {

// "[AR::CHashException] [Source: source] description Win32-error-text"; the source, the
// description and the error part are left out when empty or zero.
class CHashException : public std::exception {
public:
    CHashException(DWORD errorCode, std::string_view description, std::string_view source);
    const char* what() const noexcept override;

private:
    std::string m_message;
};

// "Win32 Error 0x%08X: " with the system's text for the code, trimmed; or "Unknown Win32 Error
// 0x%08X" when the system has none.
std::string Win32ErrorText(DWORD code);

// Holds a verify-only crypto context for its life. Made on the heap for one computation.
class CHash {
public:
    // Throws CHashException when the context cannot be acquired.
    explicit CHash(DWORD algorithm);
    virtual ~CHash();
    CHash(const CHash&) = delete;
    CHash& operator=(const CHash&) = delete;

    // HMAC-SHA-256 of the message's bytes keyed with the key's bytes, as 64 upper-case
    // hexadecimal digits. The stored algorithm does not change the digest. Throws
    // CHashException (error code 999) when the computation fails.
    void MakeHMAC(const std::string& message, const std::string& key, std::string& result);

    DWORD algorithm() const { return m_algorithm; }

private:
    HCRYPTPROV m_provider = 0;
    DWORD m_algorithm;
};

}  // namespace zr::AR
