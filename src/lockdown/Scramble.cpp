#include "lockdown/Scramble.h"

#include <cstdint>

namespace zr {
namespace {

constexpr std::size_t kMinimumTextLength = 4;
constexpr std::size_t kMinimumKeyLength = 2;

// The running state shared by both directions: the chain byte and the walk over the key, whose
// first character serves the first byte only.
class ScrambleChain {
public:
    explicit ScrambleChain(std::string_view key) : m_key(key), m_keyByte(Byte(key[0])) {}

    std::uint8_t Mask() const { return static_cast<std::uint8_t>(m_chain & m_keyByte); }

    void Advance(std::uint8_t plainByte) {
        ++m_count;
        m_chain = static_cast<std::uint8_t>(static_cast<std::uint8_t>(m_count) | plainByte);
        m_keyIndex = m_keyIndex % (m_key.size() - 1) + 1;
        m_keyByte = Byte(m_key[m_keyIndex]);
    }

private:
    static std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }

    std::string_view m_key;
    std::uint8_t m_chain = 0x20;
    std::size_t m_keyIndex = 0;
    std::uint8_t m_keyByte;
    std::size_t m_count = 0;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// 0 when both directions may run, else the negative result that refuses them.
int CheckLengths(std::string_view text, std::string_view key) {
    if (text.size() < kMinimumTextLength) {
        return kScrambleTextTooShort;
    }
    if (key.size() < kMinimumKeyLength) {
        return kScrambleKeyTooShort;
    }
    return 0;
}

bool IsAsciiAlphanumeric(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
}

// Appends EscapeByte's text: every running process's name is scrambled, twice a second, and a
// formatted print per byte cost more than the rest of the lookup.
void AppendEscaped(unsigned char byte, std::string& output) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    if (IsAsciiAlphanumeric(byte)) {
        output += static_cast<char>(byte);
        return;
    }
    output += '%';
    output += kDigits[byte >> 4];
    output += kDigits[byte & 0x0F];
}

}  // namespace

std::string EscapeByte(unsigned char byte) {
    std::string text;
    AppendEscaped(byte, text);
    return text;
}

int ScrambleText(std::string_view plain, std::string_view key, std::string& output) {
    if (const int refusal = CheckLengths(plain, key); refusal != 0) {
        return refusal;
    }
    output.clear();
    ScrambleChain chain(key);
    for (const char c : plain) {
        const auto plainByte = static_cast<std::uint8_t>(c);
        AppendEscaped(static_cast<unsigned char>(chain.Mask() ^ plainByte), output);
        chain.Advance(plainByte);
    }
    return static_cast<int>(output.size());
}

int UnscrambleText(std::string_view escaped, std::string_view key, std::string& output) {
    if (const int refusal = CheckLengths(escaped, key); refusal != 0) {
        return refusal;
    }
    output.clear();
    ScrambleChain chain(key);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        auto scrambled = static_cast<std::uint8_t>(escaped[i]);
        if (escaped[i] == '%' && i + 2 < escaped.size() && HexValue(escaped[i + 1]) >= 0 &&
            HexValue(escaped[i + 2]) >= 0) {
            scrambled =
                static_cast<std::uint8_t>(HexValue(escaped[i + 1]) * 16 + HexValue(escaped[i + 2]));
            i += 2;
        }
        const auto plainByte = static_cast<std::uint8_t>(chain.Mask() ^ scrambled);
        output += static_cast<char>(plainByte);
        chain.Advance(plainByte);
    }
    return static_cast<int>(output.size());
}

}  // namespace zr
