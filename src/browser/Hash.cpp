#include "browser/Hash.h"

#include <cryptopp/hmac.h>
#include <cryptopp/sha.h>

#include <array>
#include <cstdio>

#include "framework/TextTrim.h"
#include "platform/Crypt.h"
#include "platform/Kernel.h"

namespace zr::AR {
namespace {

constexpr DWORD kHmacFailureCode = 999;

std::string FormatCode(const char* format, DWORD code) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, static_cast<unsigned>(code));
    return text.data();
}

// Two upper-case digits a byte, from a table: a formatted print per byte cost more than the
// digest itself.
void AppendHexadecimal(const CryptoPP::byte* bytes, std::size_t size, std::string& result) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    result.resize(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        result[2 * i] = kDigits[bytes[i] >> 4];
        result[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
}

}  // namespace

CHashException::CHashException(DWORD errorCode, std::string_view description,
                               std::string_view source)
    : m_message("[AR::CHashException]") {
    if (!source.empty()) {
        m_message += " [Source: ";
        m_message += source;
        m_message += "]";
    }
    if (!description.empty()) {
        m_message += " ";
        m_message += description;
    }
    if (errorCode != 0) {
        m_message += " ";
        m_message += Win32ErrorText(errorCode);
    }
}

const char* CHashException::what() const noexcept {
    return m_message.c_str();
}

std::string Win32ErrorText(DWORD code) {
    LPSTR systemText = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&systemText), 0, nullptr);
    if (length == 0 || systemText == nullptr) {
        return FormatCode("Unknown Win32 Error 0x%08X", code);
    }
    std::string text = FormatCode("Win32 Error 0x%08X: ", code);
    text.append(systemText, length);
    LocalFree(systemText);
    return std::string(Trim(text));
}

CHash::CHash(DWORD algorithm) : m_algorithm(algorithm) {
    if (!CryptAcquireContextA(&m_provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
        m_provider = 0;
        throw CHashException(GetLastError(), "CryptAcquireContext() failed", "AR::CHash::CHash");
    }
}

CHash::~CHash() {
    if (m_provider != 0) {
        CryptReleaseContext(m_provider, 0);
    }
}

void CHash::MakeHMAC(const std::string& message, const std::string& key, std::string& result) {
    try {
        CryptoPP::HMAC<CryptoPP::SHA256> hmac(reinterpret_cast<const CryptoPP::byte*>(key.data()),
                                              key.size());
        hmac.Update(reinterpret_cast<const CryptoPP::byte*>(message.data()), message.size());
        std::array<CryptoPP::byte, CryptoPP::SHA256::DIGESTSIZE> digest{};
        hmac.Final(digest.data());
        AppendHexadecimal(digest.data(), digest.size(), result);
    } catch (...) {
        throw CHashException(kHmacFailureCode, "MakeHMAC() failed", "AR::CHash::MakeHMAC");
    }
}

}  // namespace zr::AR
