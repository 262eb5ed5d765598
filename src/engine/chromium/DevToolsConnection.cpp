/*
 * Sends DevTools commands over the pipe and matches answers to them by id. Answers go to one of
 * two places. An answer to a blocking Call is stored in m_answers for that Call's loop to pick up.
 * An answer to a Send with a handler is queued as a closure. Events are either run at once when
 * the urgent test accepts them, or queued. The queue runs only from DispatchQueued, so queued work
 * never runs inside Call or Pump. Once the pipe fails or ends, m_closed sticks, and every pending
 * handler is queued to run with Closed.
 */
#include "engine/chromium/DevToolsConnection.h"

namespace zr::engine::chromium {

DevToolsConnection::DevToolsConnection(int fd) : m_pipe(fd) {}

void DevToolsConnection::SetEventHandler(UrgentTest urgent, EventHandler handler) {
    m_urgent = std::move(urgent);
    m_events = std::move(handler);
}

std::int64_t DevToolsConnection::Send(const std::string& session, std::string_view method,
                                      Json params, Handler handler) {
    // Ids start at 1 and grow by one per command; Call relies on this to know its id before
    // sending.
    const std::int64_t id = m_nextId++;
    Json command = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!session.empty()) {
        command["sessionId"] = session;
    }
    // The handler is registered before the write, so a failed write still reaches it through
    // FailOutstanding. The same holds for a send on an already closed connection: its handler runs
    // with Closed on the next dispatch.
    if (handler) {
        m_handlers.emplace(id, std::move(handler));
    }
    const std::string text = command.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (m_closed || !m_pipe.Write(text)) {
        m_closed = true;
        FailOutstanding();
    }
    return id;
}

CommandResult DevToolsConnection::Call(const std::string& session, std::string_view method,
                                       Json params, std::chrono::milliseconds timeout) {
    return Call(session, method, std::move(params), timeout, {});
}

CommandResult DevToolsConnection::Call(const std::string& session, std::string_view method,
                                       Json params, std::chrono::milliseconds timeout,
                                       const std::function<bool()>& giveUp) {
    const Clock::time_point deadline = Clock::now() + timeout;
    // Send will take exactly this id, since nothing runs between here and its increment.
    const std::int64_t id = m_nextId;
    // Marking the id as a call before sending makes Route store the answer in m_answers instead of
    // looking for a handler.
    m_calls.emplace(id, true);
    Send(session, method, std::move(params));
    for (;;) {
        if (auto answer = m_answers.find(id); answer != m_answers.end()) {
            CommandResult result = std::move(answer->second);
            m_answers.erase(answer);
            m_calls.erase(id);
            return result;
        }
        if (m_closed || Closed()) {
            m_calls.erase(id);
            return CommandResult{CommandResult::Status::Closed, Json::object(), "closed"};
        }
        // With a zero timeout the deadline has already passed, so this returns TimedOut without
        // reading anything.
        if (Clock::now() >= deadline) {
            // A late answer finds no call and is dropped.
            m_calls.erase(id);
            return CommandResult{CommandResult::Status::TimedOut, Json::object(), "timed out"};
        }
        // giveUp is asked only after a message was routed. When that message was this call's
        // answer, the loop returns the answer on its next turn instead of giving up.
        if (ReceiveOne(deadline) && giveUp && giveUp() && !m_answers.contains(id)) {
            // The answer, should it come, finds no call and is dropped.
            m_calls.erase(id);
            return CommandResult{CommandResult::Status::GivenUp, Json::object(), "given up"};
        }
    }
}

bool DevToolsConnection::ReceiveOne(Clock::time_point deadline) {
    std::optional<std::string> text = m_pipe.Next(deadline);
    if (!text) {
        // An empty read that is only a timeout leaves the connection open; only a closed pipe
        // marks it closed.
        if (m_pipe.Closed() && !m_closed) {
            m_closed = true;
            FailOutstanding();
        }
        return false;
    }
    if (std::optional<DevToolsMessage> message = ParseDevToolsMessage(*text)) {
        Route(std::move(*message));
    }
    return true;
}

void DevToolsConnection::Route(DevToolsMessage message) {
    if (message.id) {
        CommandResult result;
        result.status = message.error ? CommandResult::Status::Error : CommandResult::Status::Ok;
        result.error = message.error.value_or("");
        result.value = std::move(message.params);
        // An id held by a call in progress wins over any handler, and its answer is not queued.
        if (m_calls.contains(*message.id)) {
            m_answers[*message.id] = std::move(result);
            return;
        }
        auto handler = m_handlers.find(*message.id);
        if (handler != m_handlers.end()) {
            m_queue.push_back(
                [run = std::move(handler->second), result = std::move(result)] { run(result); });
            m_handlers.erase(handler);
        }
        return;
    }
    if (m_arrival) {
        m_arrival(message);
    }
    if (!m_events) {
        return;
    }
    // Urgent events run here, even inside a Call's wait, so a page waiting on the host can be
    // answered. The arrival observer has already seen them.
    if (m_urgent && m_urgent(message)) {
        m_events(message);
        return;
    }
    // The closure captures this, so it must be dispatched while the connection still exists.
    m_queue.push_back([this, message = std::move(message)] { m_events(message); });
}

void DevToolsConnection::FailOutstanding() {
    for (auto& [id, handler] : m_handlers) {
        m_queue.push_back([run = std::move(handler)] {
            run(CommandResult{CommandResult::Status::Closed, Json::object(), "closed"});
        });
    }
    m_handlers.clear();
}

void DevToolsConnection::Pump(Clock::time_point deadline) {
    // Reads until the queue grows by at least one entry, the connection closes, or a read returns
    // nothing by the deadline.
    const std::size_t queued = m_queue.size();
    while (m_queue.size() == queued && !m_closed) {
        if (!ReceiveOne(deadline)) {
            return;
        }
    }
    // Whatever else is already there comes along, without waiting.
    while (!m_closed && ReceiveOne(Clock::time_point::min())) {
    }
}

void DevToolsConnection::DispatchQueued() {
    while (!m_queue.empty()) {
        // The entry is popped before it runs, so a closure that queues more work, which is then
        // run in this same loop, does not disturb it.
        std::function<void()> next = std::move(m_queue.front());
        m_queue.pop_front();
        next();
    }
}

// Polls the pipe here, so a caller that never reads still learns of the end and fails the pending
// handlers.
bool DevToolsConnection::Closed() {
    if (!m_closed && m_pipe.Closed()) {
        m_closed = true;
        FailOutstanding();
    }
    return m_closed;
}

}  // namespace zr::engine::chromium
