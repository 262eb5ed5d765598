// zeruru-admin, the assessment server's toolkit: its commands, callable from tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace zr::tools {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 1;  // a refused launch, a request that fails verification
inline constexpr int kExitUsage = 2;    // bad input

struct AdminContext {
    std::ostream& out;
    std::ostream& err;
    std::int64_t now = 0;  // seconds since 1970, UTC, for the request time's age
};

// Runs one command line (without the program name) and returns the exit code. Bad input is
// reported on `err` with kExitUsage; nothing is thrown.
int RunAdmin(std::span<const std::string> arguments, AdminContext& context);

}  // namespace zr::tools
