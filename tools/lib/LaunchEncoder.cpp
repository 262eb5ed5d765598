/*
 * Builds the strings the browser's launch decoder reads. EncipheredLaunchText checks the banner
 * and key index, pads the banner to a fixed field and appends the URL, passes the bytes through
 * Rc4Transform with the chosen launch key, and writes them as upper-case hexadecimal behind three
 * option digits. The Make functions only add a prefix or a line end around that text.
 * MakeUrlFormLink skips the cipher and carries the URL in unpadded base64url instead.
 */
#include "lib/LaunchEncoder.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "app/LaunchKeys.h"
#include "app/LaunchRequest.h"
#include "app/Rc4.h"
#include "lib/CommandLine.h"
#include "platform/Crypt.h"

namespace zr::tools {
namespace {

// Each byte becomes two digits, high nibble first, so the result is exactly twice the input's
// length; e.g. byte 0x3A gives "3A".
std::string UpperHexadecimal(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// Calls CryptBinaryToStringA twice: first with a null buffer to get the needed length, then to
// write. NOCRLF keeps line breaks out. The output is then turned into the URL-safe alphabet and
// the '=' padding is cut; e.g. one byte encodes as "XX==" and leaves "XX".
std::string Base64Url(std::string_view bytes) {
    const auto* binary = reinterpret_cast<const BYTE*>(bytes.data());
    const auto size = static_cast<DWORD>(bytes.size());
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD length = 0;
    if (!CryptBinaryToStringA(binary, size, flags, nullptr, &length)) {
        throw UsageError("the URL cannot be written in base64");
    }
    std::string text(length, '\0');
    if (!CryptBinaryToStringA(binary, size, flags, text.data(), &length)) {
        throw UsageError("the URL cannot be written in base64");
    }
    // The second call reports the characters written without the terminating null that the first
    // call counted, so this resize drops the null.
    text.resize(length);
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::find(text.begin(), text.end(), '='), text.end());
    return text;
}

}  // namespace

void RequireStartUrl(std::string_view url) {
    if (!IsStartUrl(url)) {
        throw UsageError("\"" + std::string(url) +
                         "\" is not an http or https URL the browser accepts (see "
                         "docs/url-splitting.md)");
    }
}

void RequireBanner(std::string_view banner) {
    if (banner.size() > kBannerFieldLength) {
        throw UsageError("the banner is longer than " + std::to_string(kBannerFieldLength) +
                         " characters");
    }
}

std::string EncipheredLaunchText(std::string_view url, std::string_view banner, int keyIndex) {
    RequireBanner(banner);
    if (keyIndex < 0 || keyIndex >= static_cast<int>(kLaunchKeyCount)) {
        throw UsageError("the key index must be a digit from 0 to 9");
    }
    // The check above means this only pads, never truncates, so the URL always starts at offset
    // kBannerFieldLength; e.g. a 5-character banner gets kBannerFieldLength-5 blanks.
    std::string payload(banner);
    payload.resize(kBannerFieldLength, ' ');
    payload += url;
    auto* data = reinterpret_cast<std::uint8_t*>(payload.data());
    // Enciphers the payload in place, over the string's own bytes.
    Rc4Transform(std::span<std::uint8_t>(data, payload.size()),
                 LaunchKeys()[static_cast<std::size_t>(keyIndex)]);
    // With key index 3 the text begins "031", followed by two hexadecimal digits per payload byte.
    return "0" + std::to_string(keyIndex) + "1" + UpperHexadecimal(payload);
}

std::string MakeEncipheredLink(std::string_view url, std::string_view banner, int keyIndex) {
    return std::string(kLaunchProtocolPrefix) + EncipheredLaunchText(url, banner, keyIndex);
}

std::string MakeUrlFormLink(std::string_view url) {
    return std::string(kLaunchProtocolPrefix) + "url=" + Base64Url(url) + "&v=1";
}

std::string MakeLaunchFileContent(std::string_view url, std::string_view banner, int keyIndex) {
    return "URL=" + EncipheredLaunchText(url, banner, keyIndex) + "\r\n";
}

}  // namespace zr::tools
