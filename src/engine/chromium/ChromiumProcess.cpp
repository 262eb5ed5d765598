#include "engine/chromium/ChromiumProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/chromium/DevToolsPipe.h"

namespace zr::engine::chromium {
namespace {

// Pages come back from the network on Back (not from a frozen copy), so every shown document
// starts anew and reports itself; one process for a page and its frames; nothing that reaches
// out on its own.
constexpr const char* kDisabledFeatures =
    "BackForwardCache,site-per-process,IsolateOrigins,NetErrorAutoReload,AutoReload,MediaRouter,"
    "OptimizationHints,Translate";

// The descriptors on which the browser expects its DevTools pipe.
constexpr int kBrowserReadsFd = 3;
constexpr int kBrowserWritesFd = 4;

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// In the child, between fork and exec: only async-signal-safe calls. The browser's end is first
// moved above the target numbers, so that placing it cannot overwrite it.
[[noreturn]] void ExecBrowser(int browserEnd, const char* binary, char* const* argv) {
    const int end = fcntl(browserEnd, F_DUPFD, 10);
    if (end < 0 || dup2(end, kBrowserReadsFd) < 0 || dup2(end, kBrowserWritesFd) < 0) {
        _exit(127);
    }
    close(end);
    // The browser's own output is noise for us; the protocol carries what matters.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO) {
            close(null);
        }
    }
    // Its own process group, so that killing the group ends its helper processes too.
    setpgid(0, 0);
    execv(binary, argv);
    _exit(127);
}

}  // namespace

std::string ChromiumBinary() {
    const char* chosen = std::getenv("ZR_CHROMIUM");
    return chosen != nullptr && *chosen != '\0' ? chosen : kDefaultChromiumBinary;
}

bool ChromiumInstalled() {
    return access(ChromiumBinary().c_str(), X_OK) == 0;
}

std::string ChromiumMissingReason() {
    if (ChromiumInstalled()) {
        return "";
    }
    return "Chromium is not installed at " + ChromiumBinary() +
           " (apt-get install chromium, or set ZR_CHROMIUM)";
}

std::vector<std::string> ChromiumArguments(const std::string& profileDirectory) {
    return {
        "--headless",
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-extensions",
        "--disable-popup-blocking",
        std::string("--disable-features=") + kDisabledFeatures,
        "--disable-site-isolation-trials",
        // Nothing leaves this machine: only loopback names resolve.
        "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1",
        "--user-data-dir=" + profileDirectory,
        "--remote-debugging-pipe",
        "about:blank",
    };
}

ChromiumProcess::ChromiumProcess(const std::string& binary) {
    std::string profileTemplate =
        (std::filesystem::temp_directory_path() / "zeruru-chromium-XXXXXX").string();
    if (mkdtemp(profileTemplate.data()) == nullptr) {
        m_error = ErrnoText("cannot make the profile directory");
        return;
    }
    m_profile = profileTemplate;

    // One connected pair of sockets stands for both pipes: the browser reads and writes its end
    // (as descriptors 3 and 4); ours can be written without a SIGPIPE when the browser is gone.
    int ends[2] = {-1, -1};
    if (!OpenPipePair(ends[0], ends[1])) {
        m_error = ErrnoText("cannot make the DevTools pipe");
        return;
    }
    const std::vector<std::string> arguments = ChromiumArguments(m_profile);
    std::vector<char*> argv;
    std::string program = binary;
    argv.push_back(program.data());
    std::vector<std::string> storage = arguments;
    for (std::string& argument : storage) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        ExecBrowser(ends[1], program.c_str(), argv.data());
    }
    close(ends[1]);
    if (pid < 0) {
        m_error = ErrnoText("cannot start the browser");
        close(ends[0]);
        return;
    }
    m_pid = pid;
    m_fd = ends[0];
}

ChromiumProcess::~ChromiumProcess() {
    Kill();
    CloseIfOpen(m_fd);
    if (!m_profile.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_profile, ignored);
    }
}

void ChromiumProcess::Kill() {
    if (m_pid <= 0) {
        return;
    }
    // The group: the browser and the renderers and helpers it started.
    kill(-m_pid, SIGKILL);
    kill(m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

bool ChromiumProcess::Exited() {
    if (m_pid <= 0) {
        return true;
    }
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
        kill(-m_pid, SIGKILL);
        m_pid = -1;
        return true;
    }
    return false;
}

}  // namespace zr::engine::chromium
