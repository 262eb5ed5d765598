// The upgrade endpoint's answer and the next-check date it sets. The answer is the endpoint's
// lines, each followed by "\r\n": "URL=" with the installer's address on the first line, and
// "DELAY=" with the days to wait before the next question.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/COleDateTime.h"
#include "platform/Internet.h"

namespace zr {

struct UpgradeAnswer {
    // When the answer holds "URL=" anywhere: its text from the fifth character up to the first
    // carriage return (the answer is expected to begin with "URL=").
    std::optional<std::string> installerAddress;
    // When the answer holds "DELAY=": the leading decimal number after the first one, as the
    // runtime's text-to-integer conversion reads it (0 without one, saturated when too long).
    std::optional<std::int32_t> delay;
};

UpgradeAnswer ParseUpgradeAnswer(std::string_view answer);

// An http or https address, split for a connection: the server, the port it names (the
// scheme's own without one), the object (path and query) and whether it is https.
struct WebAddress {
    std::string server;
    INTERNET_PORT port = 0;
    std::string object;
    bool secure = false;
};

// False for any other scheme (file:, ftp:, ...), for a plain path and for an address without a
// server: the check connects to web servers only.
bool SplitWebAddress(std::string_view address, WebAddress& split);

// The date of the next check `delay` days after `now`: none for a negative delay (the next exit
// asks again); the latest date the type holds when the sum would pass it.
std::optional<COleDateTime> NextCheckDate(const COleDateTime& now, std::int32_t delay);

}  // namespace zr
