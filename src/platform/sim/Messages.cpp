#include "platform/sim/Messages.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/sim/Activation.h"
#include "platform/sim/DefaultWindowProc.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Scheduler.h"
#include "platform/sim/Threads.h"
#include "platform/sim/Timers.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

constexpr std::int64_t kHungAfterMs = 5000;

bool IsMouseButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN ||
           message == WM_NCMBUTTONDOWN;
}

}  // namespace

Messages::Messages(Desktop& desktop) : m_desktop(desktop) {}

MSG Messages::MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = m_desktop.clock().TickCount();
    msg.pt = m_desktop.keyboard().CursorPosition();
    return msg;
}

LRESULT Messages::Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned origin) {
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr || m_desktop.tree().IsDesktop(hwnd)) {
        return 0;
    }
    SimThread& caller = m_desktop.threads().Current();
    if (caller.defWindowProcDepth > 0) {
        origin |= kFromDefWindowProc;
    }
    m_desktop.recorder().Record(hwnd, message, wParam, lParam, origin);
    if (window->foreign) {
        SimThread& owner = *m_desktop.threads().Find(window->threadId);
        Threads::Impersonation as(m_desktop.threads(), owner);
        if (window->foreignProcedure) {
            ForeignProcedure procedure = window->foreignProcedure;
            return procedure(hwnd, message, wParam, lParam);
        }
        return DefaultWindowProc(m_desktop, hwnd, message, wParam, lParam);
    }
    WNDPROC procedure = window->procedure;
    if (procedure == nullptr) {
        return DefaultWindowProc(m_desktop, hwnd, message, wParam, lParam);
    }
    return procedure(hwnd, message, wParam, lParam);
}

std::shared_ptr<SentItem> Messages::QueueSend(SimThread& self, SimThread& target, HWND hwnd,
                                              UINT message, WPARAM wParam, LPARAM lParam) {
    auto item = std::make_shared<SentItem>();
    item->hwnd = hwnd;
    item->message = message;
    item->wParam = wParam;
    item->lParam = lParam;
    item->sender = &self;
    target.queue.Incoming().push_back(item);
    return item;
}

LRESULT Messages::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    SimThread& self = m_desktop.threads().Current();
    if (window->foreign) {
        if (window->hung) {
            WaitForNothing(self, std::nullopt);
            return 0;
        }
        return Deliver(hwnd, message, wParam, lParam, kSent);
    }
    if (window->threadId == self.id) {
        return Deliver(hwnd, message, wParam, lParam, kSent);
    }
    SimThread* target = m_desktop.threads().Find(window->threadId);
    if (target == nullptr || !target->alive) {
        return 0;
    }
    auto item = QueueSend(self, *target, hwnd, message, wParam, lParam);
    WaitForReply(self, *item, std::nullopt);
    return item->result;
}

std::optional<LRESULT> Messages::SendWithTimeout(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT flags, UINT timeoutMs,
                                                 DWORD& error) {
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        error = ERROR_INVALID_WINDOW_HANDLE;
        return std::nullopt;
    }
    SimThread& self = m_desktop.threads().Current();
    const std::int64_t deadline = m_desktop.clock().Now() + timeoutMs;
    if (window->hung) {
        if (!(flags & SMTO_ABORTIFHUNG)) {
            WaitForNothing(self, deadline);
        }
        error = ERROR_TIMEOUT;
        return std::nullopt;
    }
    if (window->foreign) {
        return Deliver(hwnd, message, wParam, lParam, kSent);
    }
    if (window->threadId == self.id) {
        return Deliver(hwnd, message, wParam, lParam, kSent);
    }
    SimThread* target = m_desktop.threads().Find(window->threadId);
    if (target == nullptr || !target->alive) {
        error = ERROR_INVALID_WINDOW_HANDLE;
        return std::nullopt;
    }
    if ((flags & SMTO_ABORTIFHUNG) && IsHung(*target)) {
        error = ERROR_TIMEOUT;
        return std::nullopt;
    }
    auto item = QueueSend(self, *target, hwnd, message, wParam, lParam);
    if (!WaitForReply(self, *item, deadline)) {
        error = ERROR_TIMEOUT;
        return std::nullopt;
    }
    return item->result;
}

LRESULT Messages::RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& call) {
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return 0;
    }
    if (m_desktop.tree().IsDesktop(hwnd)) {
        return call();
    }
    SimThread* owner = m_desktop.threads().Find(window->threadId);
    if (owner == nullptr || !owner->alive) {
        return 0;
    }
    return RunOnThread(*owner, call);
}

LRESULT Messages::RunOnThread(SimThread& thread, const std::function<LRESULT()>& call) {
    SimThread& self = m_desktop.threads().Current();
    if (&thread == &self) {
        return call();
    }
    if (thread.kind == SimThread::Kind::Foreign) {
        Threads::Impersonation as(m_desktop.threads(), thread);
        return call();
    }
    auto item = std::make_shared<SentItem>();
    item->call = call;
    item->sender = &self;
    thread.queue.Incoming().push_back(item);
    WaitForReply(self, *item, std::nullopt);
    return item->result;
}

std::optional<LRESULT> Messages::RunOnThreadWithin(SimThread& thread,
                                                   const std::function<LRESULT()>& call,
                                                   std::int64_t timeoutMs) {
    SimThread& self = m_desktop.threads().Current();
    if (&thread == &self || thread.kind == SimThread::Kind::Foreign) {
        return RunOnThread(thread, call);
    }
    auto item = std::make_shared<SentItem>();
    item->call = call;
    item->sender = &self;
    thread.queue.Incoming().push_back(item);
    if (!WaitForReply(self, *item, m_desktop.clock().Now() + timeoutMs)) {
        return std::nullopt;
    }
    return item->result;
}

void Messages::RunOnThreadLater(SimThread& thread, std::function<LRESULT()> call) {
    if (thread.kind == SimThread::Kind::Foreign) {
        Threads::Impersonation as(m_desktop.threads(), thread);
        call();
        return;
    }
    auto item = std::make_shared<SentItem>();
    item->call = std::move(call);
    thread.queue.Incoming().push_back(item);
}

bool Messages::WaitForReply(SimThread& self, SentItem& item, std::optional<std::int64_t> deadline) {
    WaitTerms terms;
    terms.kind = WaitTerms::Kind::Reply;
    terms.deadline = deadline;
    terms.condition = [&item] { return item.done; };
    terms.takesSentMessages = true;
    for (;;) {
        ProcessIncoming(self);
        if (item.done) {
            return true;
        }
        if (terms.abandoned || m_desktop.scheduler().ShuttingDown() ||
            (deadline && m_desktop.clock().Now() >= *deadline)) {
            item.abandoned = true;
            return false;
        }
        m_desktop.scheduler().Wait(self, terms);
    }
}

void Messages::WaitForNothing(SimThread& self, std::optional<std::int64_t> deadline) {
    WaitTerms terms;
    terms.kind = WaitTerms::Kind::Reply;
    terms.deadline = deadline;
    terms.takesSentMessages = true;
    for (;;) {
        ProcessIncoming(self);
        if (terms.abandoned || m_desktop.scheduler().ShuttingDown() ||
            (deadline && m_desktop.clock().Now() >= *deadline)) {
            return;
        }
        m_desktop.scheduler().Wait(self, terms);
    }
}

void Messages::ProcessIncoming(SimThread& self) {
    for (;;) {
        auto& incoming = self.queue.Incoming();
        if (!incoming.empty()) {
            std::shared_ptr<SentItem> item = incoming.front();
            incoming.pop_front();
            if (item->abandoned) {
                continue;
            }
            ++self.incomingSendDepth;
            const LRESULT result =
                item->call ? item->call()
                           : Deliver(item->hwnd, item->message, item->wParam, item->lParam, kSent);
            --self.incomingSendDepth;
            item->result = result;
            item->done = true;
            continue;
        }
        if (!m_desktop.keyboard().ProcessPendingFor(self)) {
            return;
        }
    }
}

bool Messages::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD& error) {
    SimThread& self = m_desktop.threads().Current();
    if (hwnd == nullptr) {
        PostToThread(self, nullptr, message, wParam, lParam);
        return true;
    }
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        error = ERROR_INVALID_WINDOW_HANDLE;
        return false;
    }
    if (window->foreign) {
        // Other applications take their messages at once (a hung one never does).
        if (!window->hung) {
            Deliver(hwnd, message, wParam, lParam, kPosted);
        }
        return true;
    }
    SimThread* target = m_desktop.threads().Find(window->threadId);
    if (target == nullptr || !target->alive) {
        error = ERROR_INVALID_WINDOW_HANDLE;
        return false;
    }
    PostToThread(*target, hwnd, message, wParam, lParam);
    return true;
}

void Messages::PostToThread(SimThread& thread, HWND hwnd, UINT message, WPARAM wParam,
                            LPARAM lParam) {
    thread.queue.Post(MakeMessage(hwnd, message, wParam, lParam));
}

void Messages::PostInput(SimThread& thread, const MSG& msg) {
    if (thread.kind == SimThread::Kind::Foreign) {
        Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam, kPosted);
        return;
    }
    thread.queue.PostInput(msg);
}

bool Messages::WindowMatches(const MessageFilter& filter, HWND hwnd) const {
    if (filter.hwnd == nullptr) {
        return true;
    }
    if (filter.hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
        return hwnd == nullptr;
    }
    return hwnd == filter.hwnd || m_desktop.tree().IsDescendant(filter.hwnd, hwnd);
}

std::optional<MSG> Messages::FindPaint(SimThread& self, const MessageFilter& filter) {
    if (!filter.MatchesMessage(WM_PAINT)) {
        return std::nullopt;
    }
    const WindowTree& tree = m_desktop.tree();
    for (HWND hwnd : tree.Descendants(tree.DesktopWindow())) {
        const Window* window = tree.Find(hwnd);
        if (window->threadId != self.id || !(window->updatePending || window->internalPaint) ||
            !WindowMatches(filter, hwnd)) {
            continue;
        }
        return MakeMessage(hwnd, WM_PAINT, 0, 0);
    }
    return std::nullopt;
}

std::optional<MSG> Messages::RetrieveOnce(SimThread& self, const MessageFilter& filter,
                                          bool remove) {
    auto matches = [this, &filter](HWND hwnd) { return WindowMatches(filter, hwnd); };
    if (auto msg = self.queue.TakePosted(filter, matches, remove)) {
        return msg;
    }
    if (auto msg = self.queue.TakeQuit(filter, remove)) {
        msg->time = m_desktop.clock().TickCount();
        return msg;
    }
    if (auto msg = self.queue.TakeInput(filter, matches, remove)) {
        return msg;
    }
    if (auto msg = FindPaint(self, filter)) {
        return msg;
    }
    return m_desktop.timers().TakeDue(self, filter, matches, remove);
}

bool Messages::HasRetrievable(SimThread& self, const MessageFilter& filter) {
    return RetrieveOnce(self, filter, false).has_value();
}

void Messages::NoteRetrieval(SimThread& self, const MSG& msg) {
    self.lastMessageTime = msg.time;
    self.lastMessagePos = msg.pt;
    self.lastRetrievalMs = m_desktop.clock().Now();
}

bool Messages::Get(SimThread& self, MSG& msg, const MessageFilter& filter) {
    for (;;) {
        ProcessIncoming(self);
        self.lastRetrievalMs = m_desktop.clock().Now();
        if (auto taken = RetrieveOnce(self, filter, true)) {
            if (IsMouseButtonDown(taken->message) && !ActivateOnClick(self, *taken)) {
                continue;
            }
            NoteRetrieval(self, *taken);
            m_desktop.keyboard().NoteTaken(self, *taken);
            msg = *taken;
            return msg.message != WM_QUIT;
        }
        WaitTerms terms;
        terms.kind = WaitTerms::Kind::Messages;
        terms.condition = [this, &self, &filter] { return HasRetrievable(self, filter); };
        terms.takesSentMessages = true;
        m_desktop.scheduler().Wait(self, terms);
        if ((terms.abandoned || m_desktop.scheduler().ShuttingDown()) &&
            !HasRetrievable(self, filter) && !self.queue.HasIncoming()) {
            msg = MakeMessage(nullptr, WM_QUIT, 0, 0);
            return false;
        }
    }
}

bool Messages::Peek(SimThread& self, MSG& msg, const MessageFilter& filter, UINT flags) {
    for (;;) {
        ProcessIncoming(self);
        self.lastRetrievalMs = m_desktop.clock().Now();
        auto taken = RetrieveOnce(self, filter, (flags & PM_REMOVE) != 0);
        if (!taken) {
            break;
        }
        if ((flags & PM_REMOVE) && IsMouseButtonDown(taken->message) &&
            !ActivateOnClick(self, *taken)) {
            continue;
        }
        NoteRetrieval(self, *taken);
        if (flags & PM_REMOVE) {
            m_desktop.keyboard().NoteTaken(self, *taken);
        }
        msg = *taken;
        return true;
    }
    // An empty look costs a millisecond, so that a polling loop sees time pass and lets due
    // events happen instead of spinning on a frozen clock.
    WaitTerms terms;
    terms.kind = WaitTerms::Kind::Sleep;
    terms.deadline = m_desktop.clock().Now() + 1;
    m_desktop.scheduler().Wait(self, terms);
    return false;
}

void Messages::WaitForMessage(SimThread& self) {
    ProcessIncoming(self);
    const MessageFilter any;
    if (HasRetrievable(self, any)) {
        return;
    }
    WaitTerms terms;
    terms.kind = WaitTerms::Kind::Messages;
    terms.condition = [this, &self, &any] { return HasRetrievable(self, any); };
    terms.takesSentMessages = true;
    m_desktop.scheduler().Wait(self, terms);
    ProcessIncoming(self);
}

LRESULT Messages::Dispatch(SimThread& self, const MSG& msg) {
    if (msg.message == WM_TIMER && msg.lParam != 0) {
        if (TIMERPROC proc = m_desktop.timers().ProcFor(msg.hwnd, msg.wParam, msg.lParam)) {
            proc(msg.hwnd, WM_TIMER, msg.wParam, m_desktop.clock().TickCount());
            return 0;
        }
    }
    if (msg.hwnd == nullptr) {
        return 0;
    }
    Window* window = m_desktop.tree().Find(msg.hwnd);
    if (window == nullptr) {
        m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (window->threadId != self.id && !window->foreign) {
        return 0;  // a window of another thread is not dispatched to from here
    }
    const LRESULT result = Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam, kPosted);
    if (msg.message == WM_PAINT) {
        // A handler that did not validate would be asked again at once, for ever; the
        // simulation takes the paint as done instead of spinning.
        if (Window* painted = m_desktop.tree().Find(msg.hwnd)) {
            painted->updatePending = false;
            painted->internalPaint = false;
        }
    }
    return result;
}

bool Messages::IsHung(const SimThread& thread) const {
    if (thread.wait != nullptr && thread.wait->kind == WaitTerms::Kind::Messages) {
        return false;
    }
    return m_desktop.clock().Now() - thread.lastRetrievalMs > kHungAfterMs;
}

bool Messages::ActivateOnClick(SimThread& self, const MSG& msg) {
    const HWND root = m_desktop.tree().Root(msg.hwnd);
    const Window* rootWindow = m_desktop.tree().Find(root);
    if (root == nullptr || root == self.active || rootWindow == nullptr ||
        (rootWindow->exStyle & WS_EX_NOACTIVATE) != 0) {
        return true;  // a window that does not take activation gets the click as it is
    }
    const bool client = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
    const LRESULT hit = client ? HTCLIENT : static_cast<LRESULT>(msg.wParam);
    const LRESULT answer = Send(msg.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg.message)));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0) {
        m_desktop.activation().SetForeground(root, true);
    }
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

}  // namespace zr::sim
