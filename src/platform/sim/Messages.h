// Message delivery: calling window procedures (recorded), sending within and across threads,
// posting, and retrieval in the fixed order Windows uses: messages sent from other threads,
// posted messages, WM_QUIT (only when nothing is posted), input, WM_PAINT, WM_TIMER.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sim/MessageQueue.h"
#include "platform/sim/SimThread.h"

namespace zr::sim {

class Desktop;

class Messages {
public:
    explicit Messages(Desktop& desktop);

    // Calls the window's procedure on the calling thread (inline, as its own thread, for a
    // window of another process) and records the delivery. `origin` is a MessageOrigin mask.
    LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned origin);

    // SendMessageA: a direct call on the window's own thread; otherwise queued to the owner
    // thread while the sender waits, still taking messages sent to it.
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // SendMessageTimeoutA; no value (and `error`) when it timed out or the window is hung.
    std::optional<LRESULT> SendWithTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT flags, UINT timeoutMs, DWORD& error);
    // Runs `call` on the thread that owns `hwnd` and waits for it (SetWindowPos and friends on
    // another thread's window are carried out by that thread, as on Windows).
    LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& call);
    // Runs `call` on `thread` (inline when it is the calling or a foreign thread) and waits.
    LRESULT RunOnThread(SimThread& thread, const std::function<LRESULT()>& call);
    // As RunOnThread, but waits no longer than `timeoutMs`; no value when the thread did not
    // answer in time (it then never runs the call).
    std::optional<LRESULT> RunOnThreadWithin(SimThread& thread,
                                             const std::function<LRESULT()>& call,
                                             std::int64_t timeoutMs);
    // Queues `call` to another thread without waiting (activation changes reach other threads
    // this way); a foreign thread runs it at once.
    void RunOnThreadLater(SimThread& thread, std::function<LRESULT()> call);

    bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD& error);
    void PostToThread(SimThread& thread, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PostInput(SimThread& thread, const MSG& msg);

    // GetMessageA: false when the message is WM_QUIT.
    bool Get(SimThread& self, MSG& msg, const MessageFilter& filter);
    bool Peek(SimThread& self, MSG& msg, const MessageFilter& filter, UINT flags);
    void WaitForMessage(SimThread& self);
    LRESULT Dispatch(SimThread& self, const MSG& msg);

    bool HasRetrievable(SimThread& self, const MessageFilter& filter);
    // Runs the messages and calls other threads sent to this one, and its hook calls.
    void ProcessIncoming(SimThread& self);

    // A thread that has not looked at its queue for five seconds (SMTO_ABORTIFHUNG).
    bool IsHung(const SimThread& thread) const;

    MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    std::optional<MSG> RetrieveOnce(SimThread& self, const MessageFilter& filter, bool remove);
    std::optional<MSG> FindPaint(SimThread& self, const MessageFilter& filter);
    bool WindowMatches(const MessageFilter& filter, HWND hwnd) const;
    // Queues a message for another thread to take, on behalf of `self`.
    std::shared_ptr<SentItem> QueueSend(SimThread& self, SimThread& target, HWND hwnd, UINT message,
                                        WPARAM wParam, LPARAM lParam);
    // Waits for a reply to `item`; false when it did not come (deadline, stall).
    bool WaitForReply(SimThread& self, SentItem& item, std::optional<std::int64_t> deadline);
    // A send to a hung foreign window: nothing answers until the deadline (if any).
    void WaitForNothing(SimThread& self, std::optional<std::int64_t> deadline);
    // Click activation when a mouse button message is taken; false to drop the message.
    bool ActivateOnClick(SimThread& self, const MSG& msg);
    void NoteRetrieval(SimThread& self, const MSG& msg);

    Desktop& m_desktop;
};

}  // namespace zr::sim
