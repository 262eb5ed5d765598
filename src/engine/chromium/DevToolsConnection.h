// Commands and events over the DevTools pipe. A command is sent with a handler for its answer,
// or called: the engine then waits for the answer, with a deadline. Events are queued and run,
// in the order they came, when the engine dispatches (never inside a wait), except those the
// engine marks urgent: a page that waits synchronously for the host must be answered even while
// the host waits for the browser.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/chromium/DevToolsMessage.h"
#include "engine/chromium/DevToolsPipe.h"

namespace zr::engine::chromium {

struct CommandResult {
    // GivenUp: the caller stopped waiting for the answer (see Call).
    enum class Status { Ok, Error, TimedOut, Closed, GivenUp };
    Status status = Status::Closed;
    Json value = Json::object();  // the answer's result
    std::string error;            // the browser's error message
    bool ok() const { return status == Status::Ok; }
};

class DevToolsConnection {
public:
    using Clock = std::chrono::steady_clock;
    using Handler = std::function<void(const CommandResult&)>;
    using EventHandler = std::function<void(const DevToolsMessage&)>;
    using UrgentTest = std::function<bool(const DevToolsMessage&)>;

    // Talks over `fd`, which stays open as long as the connection.
    explicit DevToolsConnection(int fd);
    DevToolsConnection(const DevToolsConnection&) = delete;
    DevToolsConnection& operator=(const DevToolsConnection&) = delete;

    // Where events go: `urgent` picks those handled at once, `handler` takes them all.
    void SetEventHandler(UrgentTest urgent, EventHandler handler);
    // Sees every event as it arrives, before it is queued or handled: bookkeeping that cannot
    // wait for the engine's turn. Nothing may reach the host from there.
    void SetArrivalObserver(EventHandler observer) { m_arrival = std::move(observer); }

    // Sends a command to the browser (`session` empty) or to a page session. The handler, if
    // any, runs from DispatchQueued with the answer (or with Closed when the pipe ends first).
    std::int64_t Send(const std::string& session, std::string_view method, Json params,
                      Handler handler = {});
    // Sends a command and waits for its answer until `timeout` has passed. Urgent events are
    // handled meanwhile; everything else waits in the queue.
    CommandResult Call(const std::string& session, std::string_view method, Json params,
                       std::chrono::milliseconds timeout);
    // The same, but stops waiting (GivenUp) as soon as `giveUp` holds after a message came: an
    // answer that the browser will not give before the engine has done something else.
    CommandResult Call(const std::string& session, std::string_view method, Json params,
                       std::chrono::milliseconds timeout, const std::function<bool()>& giveUp);

    // Takes what the browser sent until `deadline`, returning early once something is queued.
    void Pump(Clock::time_point deadline);
    // Runs the queued events and answer handlers, oldest first (also those queued meanwhile).
    void DispatchQueued();
    bool HasQueued() const { return !m_queue.empty(); }
    // Whether the engine waits for an answer now (inside Call).
    bool InCall() const { return !m_calls.empty(); }
    // True once the browser's end is gone.
    bool Closed();

    // The browser's messages as raw text, for a plain round trip in a benchmark: one command
    // with nothing else around it.
    DevToolsPipe& pipe() { return m_pipe; }

private:
    // Reads one message (waiting until `deadline`) and routes it; false when none came.
    bool ReceiveOne(Clock::time_point deadline);
    void Route(DevToolsMessage message);
    void FailOutstanding();

    DevToolsPipe m_pipe;
    std::int64_t m_nextId = 1;
    std::map<std::int64_t, Handler> m_handlers;       // sent commands waiting for their answers
    std::map<std::int64_t, CommandResult> m_answers;  // answers to calls in progress
    std::map<std::int64_t, bool> m_calls;             // ids of calls in progress
    std::deque<std::function<void()>> m_queue;
    UrgentTest m_urgent;
    EventHandler m_events;
    EventHandler m_arrival;
    bool m_closed = false;
};

}  // namespace zr::engine::chromium
