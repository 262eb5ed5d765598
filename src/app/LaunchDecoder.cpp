#include "app/LaunchDecoder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

#include "app/LaunchKeys.h"
#include "app/Rc4.h"
#include "platform/Crypt.h"

namespace zr {
namespace {

// The value of a hexadecimal digit, or -1. Lower-case letters are not digits here: the server
// writes upper case, and anything else ends the payload.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string DecodeHexadecimal(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        if (high < 0) {
            break;
        }
        const int low = HexDigitValue(text[i + 1]);
        bytes.push_back(static_cast<char>(low < 0 ? high : high * 16 + low));
    }
    return bytes;
}

std::string CLaunchDecoder::Decode(std::string_view text, int keyIndex) const {
    const auto& keys = LaunchKeys();
    if (keyIndex < 0 || static_cast<std::size_t>(keyIndex) >= keys.size()) {
        throw std::invalid_argument("launch key index outside the key table");
    }
    std::string result = DecodeHexadecimal(text);
    auto* data = reinterpret_cast<std::uint8_t*>(result.data());
    Rc4Transform(std::span<std::uint8_t>(data, result.size()), keys[keyIndex]);
    return result;
}

bool DecodeBase64Url(std::string_view text, std::string& result) {
    std::string standard(text);
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    if (standard.size() % 4 == 2) {
        standard += "==";
    } else if (standard.size() % 4 == 3) {
        standard += "=";
    }
    if (standard.size() > std::numeric_limits<DWORD>::max()) {
        return false;
    }
    // A zero length would make the platform read up to a terminating zero; c_str() has one.
    const auto length = static_cast<DWORD>(standard.size());
    DWORD size = 0;
    if (!CryptStringToBinaryA(standard.c_str(), length, CRYPT_STRING_BASE64, nullptr, &size,
                              nullptr, nullptr)) {
        return false;
    }
    std::vector<BYTE> bytes(size);
    if (size > 0 && !CryptStringToBinaryA(standard.c_str(), length, CRYPT_STRING_BASE64,
                                          bytes.data(), &size, nullptr, nullptr)) {
        return false;
    }
    bytes.resize(std::min<std::size_t>(size, bytes.size()));
    const auto zero = std::find(bytes.begin(), bytes.end(), BYTE{0});
    result.assign(bytes.begin(), zero);
    return true;
}

}  // namespace zr
