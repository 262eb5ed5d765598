// RC4, the stream cipher of the enciphered launch forms. Enciphering and deciphering are the
// same operation.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zr {

// Combines `data` in place with the keystream of `key` (its bytes as the key, its length as the
// key length; an empty key leaves the data unchanged).
void Rc4Transform(std::span<std::uint8_t> data, std::string_view key);

}  // namespace zr
