#include "platform/sim/SeamCall.h"

#include <vector>

#include "platform/sim/Baton.h"
#include "platform/sim/Machine.h"
#include "platform/sim/Threads.h"

namespace zr::sim {
namespace {

thread_local std::vector<const char*> t_callNames;

}  // namespace

SeamCall::SeamCall(const char* name) : m_desktop(Desktop::Current()) {
    m_desktop.baton().Acquire();
    m_thread = &m_desktop.threads().Current();
    ThrowingCalls& throwing = m_desktop.machine().facts().throwingCalls;
    if (!throwing.names.empty() && m_thread->seamDepth == 0) {
        throwing.armed = throwing.armed || throwing.armedBy.empty() || throwing.armedBy == name;
        if (throwing.armed && throwing.names.count(name) != 0) {
            m_desktop.RecordFailure(std::string("injected fault: ") + name);
            m_desktop.baton().Release();
            throw InjectedFault(name);
        }
    }
    ++m_thread->seamDepth;
    m_thread->outsideSeam = false;
    t_callNames.push_back(name);
}

SeamCall::~SeamCall() {
    t_callNames.pop_back();
    if (--m_thread->seamDepth == 0) {
        m_thread->outsideSeam = true;
    }
    m_desktop.baton().Release();
}

const char* SeamCall::CurrentName() {
    return t_callNames.empty() ? "" : t_callNames.back();
}

}  // namespace zr::sim
