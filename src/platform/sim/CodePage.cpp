#include "platform/sim/CodePage.h"

namespace zr::sim {

bool ToWindows1252(LPCWSTR wide, std::string& narrow) {
    narrow.clear();
    for (; *wide != 0; ++wide) {
        const std::optional<char> byte = UnicodeToWindows1252(*wide);
        if (!byte) {
            return false;
        }
        narrow.push_back(*byte);
    }
    return true;
}

}  // namespace zr::sim
