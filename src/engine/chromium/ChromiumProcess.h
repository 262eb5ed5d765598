// The browser process behind the engine: Debian's Chromium binary, headless, with a profile of
// its own, kept off the network, speaking its DevTools protocol over two pipes (the browser
// reads commands on its descriptor 3 and writes answers and events on its descriptor 4).
// Linux host code: only this folder starts processes.
#pragma once

#include <string>
#include <vector>

namespace zr::engine::chromium {

// The real binary Debian installs beside its libraries (the one on the PATH is a shell wrapper
// that adds flags of its own).
inline constexpr const char* kDefaultChromiumBinary = "/usr/lib/chromium/chromium";

// The binary the engine starts: ZR_CHROMIUM when set, else the default.
std::string ChromiumBinary();
// Whether that binary exists and may be executed.
bool ChromiumInstalled();
// Why the engine cannot run here, with what to do about it; empty when Chromium is installed.
std::string ChromiumMissingReason();

// The flags that make the browser headless, sandbox-free (the tests run as root), quiet on the
// network and without first-run work, with `profileDirectory` as its fresh profile.
std::vector<std::string> ChromiumArguments(const std::string& profileDirectory);

class ChromiumProcess {
public:
    // Starts the binary; `running()` tells whether that worked (`error()` says why not).
    explicit ChromiumProcess(const std::string& binary);
    // Kills the browser if it still runs, reaps it and removes its profile.
    ~ChromiumProcess();
    ChromiumProcess(const ChromiumProcess&) = delete;
    ChromiumProcess& operator=(const ChromiumProcess&) = delete;

    bool running() const { return m_pid > 0; }
    const std::string& error() const { return m_error; }
    // Our end of the DevTools pipe (commands are written to it, answers and events read from
    // it); -1 when the process did not start. It stays open as long as this object.
    int fd() const { return m_fd; }
    // Ends the browser at once (a hung or unwanted one); the pipes then report their end.
    void Kill();
    // True once the process has ended (it is reaped then).
    bool Exited();

private:
    int m_pid = -1;
    int m_fd = -1;
    std::string m_profile;
    std::string m_error;
};

}  // namespace zr::engine::chromium
