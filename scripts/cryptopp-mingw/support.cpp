// What the HMAC-SHA-256 subset of Crypto++ needs from outside that subset, for the Windows
// target. Compiled beside the library's own objects by scripts/build-cryptopp-mingw.sh.
//
// The full library gets these from dll.cpp (explicit template instances) and integer.cpp (the
// 64-bit number to text conversion); both drag in every algorithm and the big-integer
// arithmetic, of which HMAC uses nothing.
#define CRYPTOPP_MANUALLY_INSTANTIATE_TEMPLATES
#include "algparam.h"
#include "secblock.h"

#include <string>

NAMESPACE_BEGIN(CryptoPP)

// On Windows x64, size_t is word64, so the library's messages about lengths use this
// specialisation. Bit 31 of `base` asks for upper-case digits, as the library's own does.
template <>
std::string IntToString<word64>(word64 value, unsigned int base) {
    const unsigned int upperCaseFlag = 1U << 31;
    const char* digits = (base & upperCaseFlag) != 0 ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                     : "0123456789abcdefghijklmnopqrstuvwxyz";
    base &= ~upperCaseFlag;
    if (base < 2 || base > 36) {
        base = 10;
    }
    std::string text;
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value != 0);
    return text;
}

NAMESPACE_END
