// The DevTools pipe: messages are JSON texts, each ended by a NUL byte. A reader thread collects
// what the browser writes, so that the engine can wait for the next message with a deadline and
// never blocks on a browser that hangs or is gone.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace zr::engine::chromium {

// Splits a byte stream into NUL-ended messages.
class MessageFraming {
public:
    // Takes more bytes; every message they complete is appended to `messages`.
    void Feed(std::string_view bytes, std::deque<std::string>& messages);
    // Bytes of a message not yet ended.
    std::size_t pending() const { return m_partial.size(); }

private:
    std::string m_partial;
};

// A connected pair of pipe ends, as the browser process gets one (each end reads what the other
// writes; a write to an end whose partner is gone fails instead of raising a signal). False when
// the system refuses; the caller closes both with ClosePipeEnd.
bool OpenPipePair(int& ours, int& theirs);
void ClosePipeEnd(int fd);

class DevToolsPipe {
public:
    using Clock = std::chrono::steady_clock;

    // Reads and writes `fd` (which the caller keeps open for the pipe's whole life).
    explicit DevToolsPipe(int fd);
    // Stops the reader thread.
    ~DevToolsPipe();
    DevToolsPipe(const DevToolsPipe&) = delete;
    DevToolsPipe& operator=(const DevToolsPipe&) = delete;

    // Sends one message (the NUL is added); false when the pipe is closed.
    bool Write(std::string_view message);
    // The next message, waiting until `deadline` at most; nothing when none came in time or the
    // pipe is closed and empty.
    std::optional<std::string> Next(Clock::time_point deadline);
    // The next message if one is there now.
    std::optional<std::string> TryNext();
    // True once the browser closed its end and every message has been taken.
    bool Closed();

private:
    void ReadLoop();

    int m_fd;
    int m_wakeRead = -1;  // written at destruction, to end the reader's wait
    int m_wakeWrite = -1;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::string> m_messages;
    bool m_eof = false;
    std::thread m_reader;
};

}  // namespace zr::engine::chromium
