// Conversions between the ANSI code page (Windows-1252) or UTF-8 and UTF-16, with the argument,
// size-query and error conventions of MultiByteToWideChar and WideCharToMultiByte.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/Kernel.h"
#include "platform/Text.h"
#include "platform/sim/CodePage.h"

namespace zr {
namespace {

using sim::UnicodeToWindows1252;

constexpr UINT kThreadAnsiCodePage = 3;  // CP_THREAD_ACP: the same ANSI code page here
constexpr UINT kWindows1252 = 1252;
constexpr char16_t kReplacementCharacter = 0xFFFD;

// Windows-1252 at 0x80-0x9F; the five bytes it leaves undefined map to the control characters
// of the same value, as Windows does.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsUndefinedIn1252(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

char16_t Windows1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : char16_t{byte};
}

bool IsAnsi(UINT codePage) {
    return codePage == CP_ACP || codePage == kThreadAnsiCodePage || codePage == kWindows1252;
}

// Decodes UTF-8; each ill-formed sequence (its maximal valid prefix) becomes one replacement
// character. Returns false at the first ill-formed sequence when `strict`.
bool DecodeUtf8(std::string_view text, bool strict, std::u16string& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        }
        std::size_t consumed = 1;
        bool wellFormed = length != 0;
        for (int k = 1; wellFormed && k < length; ++k) {
            if (i + consumed >= text.size()) {
                wellFormed = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + consumed]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (next < min || next > max) {
                wellFormed = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
            ++consumed;
        }
        if (!wellFormed) {
            if (strict) {
                return false;
            }
            out.push_back(kReplacementCharacter);
            i += consumed;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += consumed;
    }
    return true;
}

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Encodes UTF-16 as UTF-8; a lone surrogate becomes the replacement character, or fails when
// `strict`.
bool EncodeUtf8(std::u16string_view wide, bool strict, std::string& out) {
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            AppendUtf8(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (wide[i + 1] - 0xDC00), out);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            if (strict) {
                return false;
            }
            AppendUtf8(kReplacementCharacter, out);
        } else {
            AppendUtf8(unit, out);
        }
    }
    return true;
}

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// Copies a converted text out, or answers its size when the caller asked only for that.
template <typename Char>
int CopyOut(const std::basic_string<Char>& converted, Char* out, int outLength) {
    const auto needed = static_cast<int>(converted.size());
    if (outLength == 0) {
        return needed;
    }
    if (needed > outLength) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(converted.begin(), converted.end(), out);
    return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                        int wideLength) {
    if (text == nullptr || length == 0 || length < -1 || wideLength < 0 ||
        (wide == nullptr && wideLength != 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::string_view input =
        length == -1 ? std::string_view(text, std::char_traits<char>::length(text) + 1)
                     : std::string_view(text, static_cast<std::size_t>(length));
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    std::u16string converted;
    if (codePage == CP_UTF8) {
        if ((flags & ~MB_ERR_INVALID_CHARS) != 0) {
            return Fail(ERROR_INVALID_FLAGS);
        }
        if (!DecodeUtf8(input, strict, converted)) {
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        }
    } else if (IsAnsi(codePage)) {
        for (char c : input) {
            const auto byte = static_cast<unsigned char>(c);
            if (strict && IsUndefinedIn1252(byte)) {
                return Fail(ERROR_NO_UNICODE_TRANSLATION);
            }
            converted.push_back(Windows1252ToUnicode(byte));
        }
    } else {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return CopyOut(converted, wide, wideLength);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR text,
                        int length, LPCSTR defaultChar, BOOL* usedDefaultChar) {
    if (wide == nullptr || wideLength == 0 || wideLength < -1 || length < 0 ||
        (text == nullptr && length != 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::u16string_view input =
        wideLength == -1 ? std::u16string_view(wide, std::char_traits<char16_t>::length(wide) + 1)
                         : std::u16string_view(wide, static_cast<std::size_t>(wideLength));
    std::string converted;
    if (codePage == CP_UTF8) {
        // UTF-8 has no default character; asking for one is a parameter error, as on Windows.
        if (defaultChar != nullptr || usedDefaultChar != nullptr) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        if ((flags & ~WC_ERR_INVALID_CHARS) != 0) {
            return Fail(ERROR_INVALID_FLAGS);
        }
        if (!EncodeUtf8(input, (flags & WC_ERR_INVALID_CHARS) != 0, converted)) {
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        }
    } else if (IsAnsi(codePage)) {
        const char fallback = defaultChar != nullptr ? *defaultChar : '?';
        bool usedFallback = false;
        for (char16_t unit : input) {
            const std::optional<char> mapped = UnicodeToWindows1252(unit);
            converted.push_back(mapped.value_or(fallback));
            usedFallback = usedFallback || !mapped;
        }
        if (usedDefaultChar != nullptr) {
            *usedDefaultChar = usedFallback ? TRUE : FALSE;
        }
    } else {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return CopyOut(converted, text, length);
}

namespace sim {

std::optional<char> UnicodeToWindows1252(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<char>(unit);
    }
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == unit) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

}  // namespace sim
}  // namespace zr
