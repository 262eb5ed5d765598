// Terminal-services sessions in the seam (wtsapi32): the session the program runs in and the
// processes of all sessions.
#include <cstring>
#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/Sessions.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"

namespace zr {
namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// A copy of `bytes` in memory that WTSFreeMemory releases.
LPSTR Allocate(sim::Machine& machine, const void* bytes, std::size_t size) {
    auto* memory = static_cast<LPSTR>(machine.sessionMemory().Allocate(size));
    std::memcpy(memory, bytes, size);
    return memory;
}

// The facts of a session: the program's own, the services' session 0, or another session in
// which some process runs (nobody known logged on there).
std::optional<sim::SessionFacts> SessionOf(sim::Machine& machine, DWORD sessionId) {
    const sim::SessionFacts& own = machine.facts().session;
    if (sessionId == WTS_CURRENT_SESSION || sessionId == own.sessionId) {
        return own;
    }
    if (sessionId == 0) {
        return sim::SessionFacts{false, 0, "", "", "Services"};
    }
    for (const sim::ProcessFacts& process : machine.processes().All()) {
        if (process.sessionId == sessionId) {
            return sim::SessionFacts{false, sessionId, "", "", ""};
        }
    }
    return std::nullopt;
}

}  // namespace

BOOL WTSQuerySessionInformationA(HANDLE server, DWORD sessionId, WTS_INFO_CLASS infoClass,
                                 LPSTR* buffer, DWORD* bytesReturned) {
    if (server != WTS_CURRENT_SERVER_HANDLE) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (buffer == nullptr || bytesReturned == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    sim::Machine& machine = sim::Desktop::Current().machine();
    const std::optional<sim::SessionFacts> session = SessionOf(machine, sessionId);
    if (!session) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (infoClass == WTSSessionId) {
        *buffer = Allocate(machine, &session->sessionId, sizeof session->sessionId);
        *bytesReturned = sizeof session->sessionId;
        return TRUE;
    }
    std::string text;
    switch (infoClass) {
        case WTSUserName:
            text = session->userName;
            break;
        case WTSDomainName:
            text = session->domainName;
            break;
        case WTSWinStationName:
            text = session->winStationName;
            break;
        case WTSInitialProgram:
        case WTSApplicationName:
        case WTSWorkingDirectory:
        case WTSOEMId:
            break;
        default:
            return Fail(ERROR_INVALID_PARAMETER);
    }
    *buffer = Allocate(machine, text.c_str(), text.size() + 1);
    *bytesReturned = static_cast<DWORD>(text.size() + 1);
    return TRUE;
}

BOOL WTSEnumerateProcessesA(HANDLE server, DWORD reserved, DWORD version,
                            WTS_PROCESS_INFOA** processes, DWORD* count) {
    if (server != WTS_CURRENT_SERVER_HANDLE) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (reserved != 0 || version != 1 || processes == nullptr || count == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    sim::Machine& machine = sim::Desktop::Current().machine();
    const std::vector<sim::ProcessFacts> all = machine.processes().All();
    // One block, as wtsapi32 returns it: the records, then the names they point to.
    std::size_t size = all.size() * sizeof(WTS_PROCESS_INFOA);
    for (const sim::ProcessFacts& process : all) {
        size += sim::ImageFileName(process.imagePath).size() + 1;
    }
    auto* block = static_cast<WTS_PROCESS_INFOA*>(machine.sessionMemory().Allocate(size));
    char* names = reinterpret_cast<char*>(block + all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string name = sim::ImageFileName(all[i].imagePath);
        std::memcpy(names, name.c_str(), name.size() + 1);
        block[i] = {all[i].sessionId, all[i].processId, names, nullptr};
        names += name.size() + 1;
    }
    *processes = block;
    *count = static_cast<DWORD>(all.size());
    return TRUE;
}

void WTSFreeMemory(PVOID memory) {
    if (memory != nullptr) {
        sim::Desktop::Current().machine().sessionMemory().Free(memory);
    }
}

}  // namespace zr
