/*
 * Moves NUL-ended messages between the engine and the browser over one socket. A reader thread
 * started by the constructor polls the socket and a private wake pipe. It splits what it reads
 * with MessageFraming and queues whole messages under m_mutex, signalling m_arrived for Next.
 * Write sends on the caller's thread. The destructor writes to the wake pipe, then joins the
 * reader.
 */
#include "engine/chromium/DevToolsPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace zr::engine::chromium {

void MessageFraming::Feed(std::string_view bytes, std::deque<std::string>& messages) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\0');
        if (end == std::string_view::npos) {
            m_partial.append(bytes);
            return;
        }
        m_partial.append(bytes.substr(0, end));
        // Moving out and then clearing readies m_partial for the next message: "a\0bc" appends "a"
        // and keeps "bc", and two NULs in a row append an empty message.
        messages.push_back(std::move(m_partial));
        m_partial.clear();
        bytes.remove_prefix(end + 1);
    }
}

bool OpenPipePair(int& ours, int& theirs) {
    int ends[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return false;
    }
    ours = ends[0];
    theirs = ends[1];
    return true;
}

void ClosePipeEnd(int fd) {
    if (fd >= 0) {
        close(fd);
    }
}

DevToolsPipe::DevToolsPipe(int fd) : m_fd(fd) {
    // A browser that stops reading must not hold a write up for ever.
    const timeval sendTimeout{5, 0};
    // A send that makes no progress for that long fails, and Write then reports false.
    setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    int wake[2] = {-1, -1};
    // Without the wake pipe the reader polls only the socket and ends only at its end or an error,
    // so destruction waits for that.
    if (pipe2(wake, O_CLOEXEC) == 0) {
        m_wakeRead = wake[0];
        m_wakeWrite = wake[1];
    }
    m_reader = std::thread([this] { ReadLoop(); });
}

DevToolsPipe::~DevToolsPipe() {
    if (m_wakeWrite >= 0) {
        const char stop = 1;
        while (write(m_wakeWrite, &stop, 1) < 0 && errno == EINTR) {
        }
    }
    m_reader.join();
    if (m_wakeRead >= 0) {
        close(m_wakeRead);
        close(m_wakeWrite);
    }
}

void DevToolsPipe::ReadLoop() {
    MessageFraming framing;
    char buffer[64 * 1024];
    for (;;) {
        pollfd watched[2] = {{m_fd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (poll(watched, m_wakeRead >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // The stop request is checked before reading, so the destructor ends the loop even while
        // the browser still has data waiting.
        if ((watched[1].revents & POLLIN) != 0) {
            return;
        }
        const ssize_t count = read(m_fd, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // Zero means the browser closed its end, and other failures end the loop the same way;
        // bytes after the last NUL are then dropped with the local framing.
        if (count <= 0) {
            break;
        }
        std::deque<std::string> complete;
        framing.Feed(std::string_view(buffer, static_cast<std::size_t>(count)), complete);
        if (!complete.empty()) {
            const std::lock_guard lock(m_mutex);
            for (std::string& message : complete) {
                m_messages.push_back(std::move(message));
            }
            m_arrived.notify_all();
        }
    }
    const std::lock_guard lock(m_mutex);
    m_eof = true;
    m_arrived.notify_all();
}

bool DevToolsPipe::Write(std::string_view message) {
    std::string framed(message);
    framed.push_back('\0');
    std::size_t written = 0;
    while (written < framed.size()) {
        const ssize_t count =
            send(m_fd, framed.data() + written, framed.size() - written, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero, or an error other than EINTR (the send timeout or a closed partner among them),
        // abandons the message part-way.
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

std::optional<std::string> DevToolsPipe::Next(Clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    m_arrived.wait_until(lock, deadline, [this] { return !m_messages.empty() || m_eof; });
    if (m_messages.empty()) {
        return std::nullopt;
    }
    std::string message = std::move(m_messages.front());
    m_messages.pop_front();
    return message;
}

std::optional<std::string> DevToolsPipe::TryNext() {
    // A deadline already past makes wait_until test the queue once and return at once.
    return Next(Clock::time_point::min());
}

bool DevToolsPipe::Closed() {
    const std::lock_guard lock(m_mutex);
    return m_eof && m_messages.empty();
}

}  // namespace zr::engine::chromium
