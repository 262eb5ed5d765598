// Processes in the seam (kernel32): the program's own process, starting, opening and ending
// others, and process snapshots (tlhelp32).
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/HandleValues.h"
#include "platform/sim/Integrity.h"
#include "platform/sim/Machine.h"
#include "platform/sim/ProcessExit.h"

namespace zr {
namespace {

sim::Machine& TheMachine() {
    return sim::Desktop::Current().machine();
}

std::string DescribeProcess(const sim::ProcessFacts& process) {
    return sim::ImageFileName(process.imagePath) + " (pid " + std::to_string(process.processId) +
           ")";
}

// Fills a snapshot record, as much of it as the caller's size announces.
void FillEntry(const sim::SnapshotEntry& process, PROCESSENTRY32* entry) {
    const DWORD size = entry->dwSize;
    PROCESSENTRY32 filled{};
    filled.dwSize = sizeof(PROCESSENTRY32);
    filled.th32ProcessID = process.processId;
    filled.cntThreads = process.threads;
    filled.th32ParentProcessID = process.parentProcessId;
    filled.pcPriClassBase = 8;  // normal priority
    const std::size_t length = std::min<std::size_t>(process.exeFile.size(), MAX_PATH - 1);
    std::memcpy(filled.szExeFile, process.exeFile.data(), length);
    *entry = filled;
    entry->dwSize = size;
}

BOOL NextEntry(HANDLE snapshot, PROCESSENTRY32* entry, bool first) {
    if (entry == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD error = ERROR_SUCCESS;
    const bool isSnapshot =
        TheMachine().handles().With<sim::SnapshotHandle>(snapshot, [&](sim::SnapshotHandle& taken) {
            if (entry->dwSize < sizeof(PROCESSENTRY32)) {
                error = ERROR_BAD_LENGTH;
                return;
            }
            if (first) {
                taken.next = 0;
            }
            if (taken.next >= taken.processes.size()) {
                error = ERROR_NO_MORE_FILES;
                return;
            }
            FillEntry(taken.processes[taken.next++], entry);
        });
    if (!isSnapshot) {
        error = ERROR_INVALID_HANDLE;
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

// The program a command line names: its first token, quoted or up to the first blank.
std::string FirstCommandLineToken(const std::string& line) {
    if (line.starts_with('"')) {
        const std::size_t close = line.find('"', 1);
        return line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return line.substr(0, line.find(' '));
}

}  // namespace

void ExitProcess(UINT exitCode) {
    sim::Machine& machine = TheMachine();
    const sim::ProgramFacts& program = machine.facts().program;
    machine.RecordChange(
        "ExitProcess",
        sim::ImageFileName(program.imagePath) + " (pid " + std::to_string(program.processId) + ")",
        "running", "exit code " + std::to_string(exitCode));
    throw sim::ProcessExit{exitCode};
}

DWORD GetCurrentProcessId() {
    return TheMachine().facts().program.processId;
}

HANDLE GetCurrentProcess() {
    return sim::HandleFromValue<HANDLE>(static_cast<ULONG_PTR>(-1));
}

LPSTR GetCommandLineA() {
    return TheMachine().facts().program.commandLine.data();
}

BOOL IsBadStringPtrA(LPCSTR text, UINT_PTR maxLength) {
    // Memory cannot be probed here; only a null pointer is known to be bad.
    return text == nullptr && maxLength != 0 ? TRUE : FALSE;
}

HANDLE OpenProcess(DWORD access, BOOL /*inheritHandle*/, DWORD processId) {
    sim::Machine& machine = TheMachine();
    const std::optional<sim::ProcessFacts> process = machine.processes().Find(processId);
    if (processId == 0 || !process) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool own = processId == machine.facts().program.processId;
    const DWORD refused =
        process->deniedAccess | (sim::Desktop::Current().integrity().ProcessAboveProgram(processId)
                                     ? ~sim::Integrity::kAllowedAccess
                                     : 0);
    if (!own && (access & refused) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return machine.handles().Add(sim::ProcessHandle{processId, access});
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    sim::Machine& machine = TheMachine();
    const std::optional<sim::ProcessHandle> target = machine.ProcessFor(process);
    if (!target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if ((target->access & PROCESS_TERMINATE) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (target->processId == machine.facts().program.processId) {
        ExitProcess(exitCode);  // ending itself ends the program
    }
    const std::optional<sim::ProcessFacts> running = machine.processes().Find(target->processId);
    if (!running) {
        SetLastError(ERROR_ACCESS_DENIED);  // it has already ended
        return FALSE;
    }
    machine.RecordChange("TerminateProcess", DescribeProcess(*running), "running",
                         "ended, exit code " + std::to_string(exitCode));
    machine.processes().Terminate(target->processId);
    return TRUE;
}

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, void* /*processAttributes*/,
                    void* /*threadAttributes*/, BOOL /*inheritHandles*/, DWORD /*creationFlags*/,
                    LPVOID /*environment*/, LPCSTR /*currentDirectory*/, STARTUPINFOA* startupInfo,
                    PROCESS_INFORMATION* processInformation) {
    sim::Machine& machine = TheMachine();
    const std::string line = commandLine != nullptr ? commandLine : "";
    const std::string image =
        applicationName != nullptr ? std::string(applicationName) : FirstCommandLineToken(line);
    if (startupInfo == nullptr || processInformation == nullptr || image.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Windows loads the image: a missing file or one that is no executable starts nothing.
    const std::optional<std::string> content = machine.files().ReadContent(image);
    if (!content) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (!content->starts_with("MZ")) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return FALSE;
    }
    const sim::MachineFacts& facts = machine.facts();
    const DWORD processId = machine.processes().Start(
        {0, facts.program.processId, image, facts.session.sessionId, 1, 0});
    const DWORD threadId = processId + 4;
    machine.RecordChange("CreateProcessA",
                         sim::ImageFileName(image) + " (pid " + std::to_string(processId) + ")", "",
                         "started: " + line);
    *processInformation = {machine.handles().Add(sim::ProcessHandle{processId, ~DWORD{0}}),
                           machine.handles().Add(sim::ThreadHandle{threadId}), processId, threadId};
    return TRUE;
}

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD /*processId*/) {
    sim::Machine& machine = TheMachine();
    if (const std::optional<DWORD> failure = machine.facts().snapshotFailure) {
        SetLastError(*failure);
        return INVALID_HANDLE_VALUE;
    }
    sim::SnapshotHandle snapshot{{}, 0};
    if ((flags & TH32CS_SNAPPROCESS) != 0) {
        for (const sim::ProcessFacts& process : machine.processes().All()) {
            snapshot.processes.push_back({process.processId, process.parentProcessId,
                                          process.threads, sim::ImageFileName(process.imagePath)});
        }
    }
    return machine.handles().Add(std::move(snapshot));
}

BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry) {
    return NextEntry(snapshot, entry, true);
}

BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry) {
    return NextEntry(snapshot, entry, false);
}

}  // namespace zr
