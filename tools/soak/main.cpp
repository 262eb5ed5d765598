// zeruru-soak: runs N randomised sessions on the simulated desktop, from seed SEED on, with
// faults injected, and checks after each what the design promises. A failure prints its seed
// and the command that replays it; the exit code is 1 when any session failed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "lib/SoakPlan.h"
#include "lib/SoakRun.h"

namespace {

constexpr int kExitUsage = 2;

int Usage() {
    std::cerr << "usage: zeruru-soak [--transcript] [--progress FILE] N SEED\n"
                 "  runs N sessions with the seeds SEED, SEED+1, ...; --transcript prints each\n"
                 "  session's transcript; --progress keeps the running session's seed in FILE\n";
    return kExitUsage;
}

// A server on loopback that accepts every connection and drops it unanswered.
class DroppingServer {
public:
    DroppingServer() {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(m_socket, 16) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~DroppingServer() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_socket >= 0) {
            close(m_socket);
        }
    }
    DroppingServer(const DroppingServer&) = delete;
    DroppingServer& operator=(const DroppingServer&) = delete;

    int port() const { return m_port; }

private:
    void Serve() {
        constexpr int kPollMs = 50;
        while (!m_stop) {
            pollfd waiting{m_socket, POLLIN, 0};
            if (poll(&waiting, 1, kPollMs) > 0) {
                const int connection = accept(m_socket, nullptr, nullptr);
                if (connection >= 0) {
                    close(connection);
                }
            }
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

bool ReadNumber(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 19) {
        return false;
    }
    value = std::stoull(text);
    return true;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text.empty() ? "none" : text;
}

std::string Counts(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [name, count] : counts) {
        text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

}  // namespace

int main(int argc, char** argv) {
    bool transcripts = false;
    std::string progressPath;
    std::vector<std::string> numbers;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--transcript") {
            transcripts = true;
        } else if (argument == "--progress" && i + 1 < argc) {
            progressPath = argv[++i];
        } else {
            numbers.push_back(argument);
        }
    }
    std::uint64_t count = 0;
    std::uint64_t firstSeed = 0;
    if (numbers.size() != 2 || !ReadNumber(numbers[0], count) ||
        !ReadNumber(numbers[1], firstSeed)) {
        return Usage();
    }
    const DroppingServer dropping;
    std::map<std::string, int> routes;
    std::map<std::string, int> faults;
    std::map<std::string, int> fired;
    std::map<std::string, int> exitCodes;
    std::uint64_t failed = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t seed = firstSeed + i;
        if (!progressPath.empty()) {
            std::ofstream(progressPath, std::ios::trunc) << seed << "\n";
        }
        const zr::tools::SoakPlan plan = zr::tools::PlanSoakSession(seed, dropping.port());
        if (transcripts) {
            // Before the run, so that a session that never ends still shows what it was.
            std::cout << "== Plan of session " << seed << "\n" << plan.Outline() << std::flush;
        }
        const zr::tools::SoakOutcome outcome = zr::tools::RunSoakSession(plan, transcripts);
        ++routes[plan.route];
        for (const std::string& fault : plan.Describe()) {
            ++faults[fault];
        }
        for (const std::string& call : outcome.faultsFired) {
            ++fired[call];
        }
        ++exitCodes[std::to_string(outcome.exitCode)];
        if (transcripts) {
            std::cout << "== Session " << seed << "\n" << outcome.transcript;
        }
        if (!outcome.broken.empty()) {
            ++failed;
            std::cout << "FAILED session " << seed << " (" << plan.route << "; "
                      << Joined(plan.Describe()) << "):\n";
            for (const std::string& broken : outcome.broken) {
                std::cout << "  " << broken << "\n";
            }
            std::cout << "  replay: scripts/soak.sh 1 " << seed << " --transcript" << std::endl;
        }
    }
    std::cout << "Soak: " << count << " sessions from seed " << firstSeed << ", " << failed
              << " failed\n"
              << "  exits by route: " << Counts(routes) << "\n"
              << "  exit codes: " << Counts(exitCodes) << "\n"
              << "  machines and faults: " << Counts(faults) << "\n"
              << "  injected exceptions thrown: " << Counts(fired) << std::endl;
    return failed == 0 ? 0 : 1;
}
