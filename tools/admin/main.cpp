// zeruru-admin: the assessment server's toolkit. The composition root: it installs the
// simulated desktop that the seam's crypto, base64 and rand() run on, and hands the command
// line to the command logic in tools/lib.
#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "lib/AdminCommands.h"
#include "platform/sim/Desktop.h"

int main(int argc, char** argv) {
    try {
        const zr::sim::Desktop desktop;
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        zr::tools::AdminContext context{
            std::cout, std::cerr, std::chrono::duration_cast<std::chrono::seconds>(now).count()};
        return zr::tools::RunAdmin(arguments, context);
    } catch (const std::exception& error) {
        std::cerr << "zeruru-admin: " << error.what() << "\n";
        return zr::tools::kExitUsage;
    }
}
