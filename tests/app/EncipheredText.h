// Test helpers: the server's side of the enciphered launch forms, written independently of the
// toolkit so that the decoder's tests do not lean on the code they check against.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/LaunchKeys.h"
#include "app/Rc4.h"

namespace zr::testing {

inline std::string Rc4Text(std::string data, std::string_view key) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(data.data());
    Rc4Transform(std::span<std::uint8_t>(bytes, data.size()), key);
    return data;
}

inline std::string UpperHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        text += kDigits[static_cast<unsigned char>(c) >> 4];
        text += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return text;
}

// Option digits "0", the key index and "1", then the enciphered payload in hexadecimal.
inline std::string EncipheredText(std::string_view payload, int keyIndex) {
    return "0" + std::to_string(keyIndex) + "1" +
           UpperHex(
               Rc4Text(std::string(payload), LaunchKeys()[static_cast<std::size_t>(keyIndex)]));
}

// The banner padded to 200 blanks, then the URL.
inline std::string LaunchPayload(std::string_view banner, std::string_view url) {
    std::string payload(banner);
    payload.resize(200, ' ');
    return payload + std::string(url);
}

}  // namespace zr::testing
