#include "platform/sim/CodePage.h"

#include <array>

namespace zr::sim {
namespace {

// The characters of bytes 0x80-0x9F (0 where Windows-1252 has none).
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

bool ToWindows1252(LPCWSTR wide, std::string& narrow) {
    narrow.clear();
    for (; *wide != 0; ++wide) {
        const char16_t unit = *wide;
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            narrow.push_back(static_cast<char>(unit));
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            if (kHighControls[i] != 0 && kHighControls[i] == unit) {
                narrow.push_back(static_cast<char>(0x80 + i));
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

}  // namespace zr::sim
