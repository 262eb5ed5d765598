// The browser's upgrade endpoint as the reference server plays it: the check (a POST to
// /upgrade) is answered with the installer's address and the days to wait, and the installer is
// served from /asbupgrade.exe, whole or with the connection dropped part-way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zr::tools {

inline constexpr char kUpgradeCheckPath[] = "/upgrade";
inline constexpr char kInstallerPath[] = "/asbupgrade.exe";

struct UpgradeOffer {
    std::string installer;                  // the installer's bytes
    std::optional<std::int64_t> delayDays;  // the DELAY= line; none: the answer has none
    // The installer's length is announced whole, but the connection ends after this many bytes.
    std::optional<std::size_t> dropAfterBytes;
};

// "URL=<installer address>\r\nDELAY=<days>\r\n" (without the DELAY line when none is set).
std::string UpgradeAnswerText(const std::string& installerAddress,
                              const std::optional<std::int64_t>& delayDays);

// A stand-in installer of `size` bytes: an executable's "MZ" mark, then a repeating pattern.
std::string MakeStandInInstaller(std::size_t size);

}  // namespace zr::tools
