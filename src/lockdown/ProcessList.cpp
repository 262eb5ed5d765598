#include "lockdown/ProcessList.h"

#include <string_view>
#include <utility>

#include "common/TextCase.h"
#include "platform/Kernel.h"
#include "platform/Sessions.h"

namespace zr {

void SortRemovingDuplicates(std::vector<std::string>& names) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        std::size_t i = 0;
        while (i + 1 < names.size()) {
            const int order = CompareIgnoringCase(names[i], names[i + 1]);
            if (order == 0) {
                // The neighbour goes; the name is compared with the next one in its place.
                names.erase(names.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                continue;
            }
            if (order > 0) {
                std::swap(names[i], names[i + 1]);
                swapped = true;
            }
            ++i;
        }
    }
}

std::vector<RunningProcess> SnapshotLocalProcesses() {
    std::vector<RunningProcess> processes;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return processes;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof(PROCESSENTRY32);
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        const std::string_view name(entry.szExeFile, sizeof entry.szExeFile);
        processes.push_back({entry.th32ProcessID, LowerCase(name.substr(0, name.find('\0')))});
    }
    CloseHandle(snapshot);
    return processes;
}

std::vector<RunningProcess> EnumerateSessionProcesses(DWORD sessionId) {
    std::vector<RunningProcess> found;
    WTS_PROCESS_INFOA* processes = nullptr;
    DWORD count = 0;
    if (!WTSEnumerateProcessesA(WTS_CURRENT_SERVER_HANDLE, 0, 1, &processes, &count)) {
        return found;
    }
    for (DWORD i = 0; i < count; ++i) {
        if (processes[i].SessionId == sessionId && processes[i].pProcessName != nullptr) {
            found.push_back({processes[i].ProcessId, LowerCase(processes[i].pProcessName)});
        }
    }
    WTSFreeMemory(processes);
    return found;
}

namespace {

std::vector<std::string> NamesOf(std::vector<RunningProcess> processes) {
    std::vector<std::string> names;
    names.reserve(processes.size());
    for (RunningProcess& process : processes) {
        names.push_back(std::move(process.name));
    }
    return names;
}

}  // namespace

std::vector<std::string> ListLocalProcesses() {
    std::vector<std::string> names = NamesOf(SnapshotLocalProcesses());
    SortRemovingDuplicates(names);
    return names;
}

std::vector<std::string> ListSessionProcesses(DWORD sessionId) {
    return NamesOf(EnumerateSessionProcesses(sessionId));
}

}  // namespace zr
