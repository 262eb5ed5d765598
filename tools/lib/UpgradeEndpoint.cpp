#include "lib/UpgradeEndpoint.h"

namespace zr::tools {

std::string UpgradeAnswerText(const std::string& installerAddress,
                              const std::optional<std::int64_t>& delayDays) {
    std::string answer = "URL=" + installerAddress + "\r\n";
    if (delayDays) {
        answer += "DELAY=" + std::to_string(*delayDays) + "\r\n";
    }
    return answer;
}

std::string MakeStandInInstaller(std::size_t size) {
    std::string installer(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        installer[i] = static_cast<char>('A' + i % 26);
    }
    // Overwrites the pattern's first bytes with the mark, cut to `size`: size 4 gives "MZCD", size
    // 1 gives "M", and size 0 stays empty.
    installer.replace(0, std::min<std::size_t>(2, size), std::string("MZ").substr(0, size));
    return installer;
}

}  // namespace zr::tools
