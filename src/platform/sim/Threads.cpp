#include "platform/sim/Threads.h"

#include <vector>

#include "platform/sim/Desktop.h"

namespace zr::sim {
namespace {

struct Attachment {
    std::uint64_t serial = 0;
    DWORD threadId = 0;
};

// Tells the desktop when a real thread that used it ends.
struct ExitNotifier {
    bool armed = false;
    ~ExitNotifier() {
        if (armed) {
            Threads::OnRealThreadExit();
        }
    }
};

thread_local Attachment t_attachment;
thread_local std::vector<DWORD> t_impersonations;
thread_local ExitNotifier t_exitNotifier;

}  // namespace

Threads::Threads(std::uint64_t desktopSerial, DWORD programProcessId)
    : m_serial(desktopSerial), m_programProcessId(programProcessId) {}

SimThread& Threads::Create(SimThread::Kind kind, DWORD processId) {
    auto thread = std::make_unique<SimThread>();
    thread->id = m_nextId;
    m_nextId += 4;
    thread->kind = kind;
    thread->processId = processId;
    SimThread& created = *thread;
    m_threads.emplace(created.id, std::move(thread));
    return created;
}

SimThread& Threads::AttachCallingThread(SimThread::Kind kind) {
    SimThread& thread = Create(kind, m_programProcessId);
    t_attachment = {m_serial, thread.id};
    t_exitNotifier.armed = true;
    return thread;
}

SimThread& Threads::Current() {
    if (!t_impersonations.empty()) {
        if (SimThread* thread = Find(t_impersonations.back())) {
            return *thread;
        }
    }
    if (t_attachment.serial == m_serial) {
        if (SimThread* thread = Find(t_attachment.threadId)) {
            return *thread;
        }
    }
    return AttachCallingThread(SimThread::Kind::Program);
}

SimThread* Threads::Find(DWORD id) {
    auto found = m_threads.find(id);
    return found == m_threads.end() ? nullptr : found->second.get();
}

SimThread& Threads::ForeignThreadOf(DWORD processId) {
    auto found = m_foreignByProcess.find(processId);
    if (found != m_foreignByProcess.end()) {
        return *Find(found->second);
    }
    SimThread& thread = Create(SimThread::Kind::Foreign, processId);
    m_foreignByProcess[processId] = thread.id;
    return thread;
}

SimThread& Threads::CreateTimerThread() {
    return Create(SimThread::Kind::TimerQueue, m_programProcessId);
}

SimThread& Threads::CreateProgramThread() {
    return Create(SimThread::Kind::Program, m_programProcessId);
}

void Threads::BindCallingThread(const SimThread& thread) {
    t_attachment = {m_serial, thread.id};
    t_exitNotifier.armed = true;
}

void Threads::MarkExited(DWORD id) {
    if (SimThread* thread = Find(id)) {
        thread->alive = false;
    }
}

std::vector<SimThread*> Threads::All() {
    std::vector<SimThread*> all;
    all.reserve(m_threads.size());
    for (auto& [id, thread] : m_threads) {
        all.push_back(thread.get());
    }
    return all;
}

Threads::Impersonation::Impersonation(Threads& /*threads*/, const SimThread& thread) {
    t_impersonations.push_back(thread.id);
}

Threads::Impersonation::~Impersonation() {
    t_impersonations.pop_back();
}

void Threads::OnRealThreadExit() {
    const Attachment attachment = t_attachment;
    Desktop::ForInstalled(attachment.serial,
                          [&](Desktop& desktop) { desktop.OnThreadExit(attachment.threadId); });
}

}  // namespace zr::sim
