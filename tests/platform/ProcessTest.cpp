#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ProcessExit.h"

namespace zr {
namespace {

constexpr const char* kTaskManagerPath = "C:\\Windows\\System32\\Taskmgr.exe";

class ProcessTest : public ::testing::Test {
protected:
    sim::Machine& machine() { return desktop.machine(); }

    DWORD StartTaskManager() {
        return machine().processes().Start(
            {0, sim::kExplorerProcessId, kTaskManagerPath, 1, 20, 0});
    }

    // The snapshot's processes: id -> executable name.
    static std::map<DWORD, std::string> Snapshot() {
        std::map<DWORD, std::string> processes;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot, &entry); more;
             more = Process32Next(snapshot, &entry)) {
            EXPECT_TRUE(processes.emplace(entry.th32ProcessID, entry.szExeFile).second);
        }
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        CloseHandle(snapshot);
        return processes;
    }

    sim::Desktop desktop;
};

TEST_F(ProcessTest, SnapshotListsEveryProcessOnceWithItsFileName) {
    const std::map<DWORD, std::string> processes = Snapshot();
    EXPECT_EQ(processes.at(GetCurrentProcessId()), "zeruru.exe");
    EXPECT_EQ(processes.at(sim::kExplorerProcessId), "explorer.exe");
    EXPECT_EQ(processes.at(sim::kTextEditorProcessId), "notepad.exe");
    EXPECT_EQ(processes.at(sim::kSystemProcessId), "System");
    EXPECT_EQ(processes.at(0), "[System Process]");
    EXPECT_EQ(std::count_if(processes.begin(), processes.end(),
                            [](const auto& process) { return process.second == "csrss.exe"; }),
              2);
    EXPECT_EQ(processes.count(6000), 0u);

    const DWORD started = StartTaskManager();
    EXPECT_EQ(Snapshot().at(started), "Taskmgr.exe");
    EXPECT_EQ(machine().handles().Count(), 0u);  // every snapshot was closed
}

TEST_F(ProcessTest, SnapshotChecksTheRecordSizeAsWindowsDoes) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = 296;  // the 32-bit record is too small for this 64-bit program
    EXPECT_FALSE(Process32First(snapshot, &entry));
    EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
    entry.dwSize = 0;
    EXPECT_FALSE(Process32First(snapshot, &entry));
    EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
    entry.dwSize = sizeof entry;
    EXPECT_TRUE(Process32First(snapshot, &entry));
    EXPECT_EQ(entry.dwSize, sizeof entry);
    EXPECT_FALSE(Process32First(reinterpret_cast<HANDLE>(0x4444), &entry));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(snapshot);

    // A snapshot taken without the process flag holds no processes.
    snapshot = CreateToolhelp32Snapshot(0, 0);
    EXPECT_FALSE(Process32First(snapshot, &entry));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    CloseHandle(snapshot);

    machine().facts().snapshotFailure = ERROR_ACCESS_DENIED;
    EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(ProcessTest, OpeningProcessesFollowsTheirAccessRights) {
    SetLastError(0);
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 4242), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // A standard user may only query the system's processes in the limited way.
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, sim::kSystemProcessId), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE system = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, sim::kSystemProcessId);
    EXPECT_NE(system, nullptr);
    EXPECT_TRUE(CloseHandle(system));

    HANDLE editor = OpenProcess(PROCESS_TERMINATE, FALSE, sim::kTextEditorProcessId);
    EXPECT_NE(editor, nullptr);
    CloseHandle(editor);

    const DWORD locked = machine().processes().Start(
        {0, sim::kExplorerProcessId, "C:\\Tools\\guard.exe", 1, 3, ~DWORD{0}});
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, locked), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(ProcessTest, TerminatedProcessesLeaveTheTableAndTellTheirWindows) {
    std::vector<DWORD> ended;
    machine().processes().AddTerminationListener([&ended](DWORD id) { ended.push_back(id); });
    const DWORD taskManager = StartTaskManager();

    HANDLE queryOnly = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, taskManager);
    EXPECT_FALSE(TerminateProcess(queryOnly, 0));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(queryOnly);

    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, taskManager);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(TerminateProcess(process, 0));
    EXPECT_FALSE(machine().processes().Find(taskManager));
    EXPECT_EQ(ended, std::vector<DWORD>{taskManager});
    EXPECT_FALSE(TerminateProcess(process, 0));  // it has already ended
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CloseHandle(process));
    EXPECT_EQ(Snapshot().count(taskManager), 0u);

    const auto journal = desktop.journal().EntriesFor("TerminateProcess");
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].target, "Taskmgr.exe (pid " + std::to_string(taskManager) + ")");
    EXPECT_EQ(journal[0].after, "ended, exit code 0");
}

TEST_F(ProcessTest, EndingTheProgramThrowsItsExitCode) {
    static_assert(!std::is_base_of_v<std::exception, sim::ProcessExit>);
    try {
        ExitProcess(1);
        FAIL() << "ExitProcess returned";
    } catch (const sim::ProcessExit& exit) {
        EXPECT_EQ(exit.exitCode, 1u);
    }
    try {
        TerminateProcess(GetCurrentProcess(), 3);
        FAIL() << "TerminateProcess of the program returned";
    } catch (const sim::ProcessExit& exit) {
        EXPECT_EQ(exit.exitCode, 3u);
    }
    EXPECT_EQ(desktop.journal().EntriesFor("ExitProcess").size(), 2u);
}

TEST_F(ProcessTest, TheProgramKnowsItsOwnProcess) {
    EXPECT_EQ(GetCurrentProcessId(), sim::kProgramProcessId);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetCurrentProcess()), -1);
    EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
    EXPECT_STREQ(GetCommandLineA(), "\"C:\\Program Files\\Ardentis Zeruru\\zeruru.exe\"");
    machine().facts().program.commandLine =
        "\"C:\\Program Files\\Ardentis Zeruru\\zeruru.exe\" arsb:about";
    EXPECT_STREQ(GetCommandLineA(),
                 "\"C:\\Program Files\\Ardentis Zeruru\\zeruru.exe\" arsb:about");
    EXPECT_TRUE(IsBadStringPtrA(nullptr, 260));
    char buffer[260];
    EXPECT_FALSE(IsBadStringPtrA(buffer, sizeof buffer));
}

TEST_F(ProcessTest, StartingAProgramNeedsAnExecutableAndIsJournaledWithItsCommandLine) {
    constexpr const char* kInstaller = "C:\\Temp\\setup.exe";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    char commandLine[] = " /z\"UPGRADE\"";
    EXPECT_FALSE(CreateProcessA(kInstaller, commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                                "C:\\Temp\\", &startup, &started));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    machine().files().WriteContent(kInstaller, "not a program");
    EXPECT_FALSE(CreateProcessA(kInstaller, commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                                "C:\\Temp\\", &startup, &started));
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
    EXPECT_TRUE(desktop.journal().EntriesFor("CreateProcessA").empty());

    machine().files().WriteContent(kInstaller, "MZ and the rest");
    ASSERT_TRUE(CreateProcessA(kInstaller, commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                               "C:\\Temp\\", &startup, &started));
    const std::optional<sim::ProcessFacts> process =
        machine().processes().Find(started.dwProcessId);
    ASSERT_TRUE(process.has_value());
    EXPECT_EQ(process->imagePath, kInstaller);
    EXPECT_EQ(process->parentProcessId, GetCurrentProcessId());
    EXPECT_EQ(Snapshot().at(started.dwProcessId), "setup.exe");
    const auto journal = desktop.journal().EntriesFor("CreateProcessA");
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].target, "setup.exe (pid " + std::to_string(started.dwProcessId) + ")");
    EXPECT_EQ(journal[0].after, "started:  /z\"UPGRADE\"");
    // The handles are the caller's to close; the process handle can end the program again.
    ASSERT_TRUE(TerminateProcess(started.hProcess, 0));
    EXPECT_TRUE(CloseHandle(started.hThread));
    EXPECT_TRUE(CloseHandle(started.hProcess));
    EXPECT_FALSE(CloseHandle(started.hThread));

    // Without an application name the command line's first token names the program.
    char quoted[] = "\"C:\\Temp\\setup.exe\" /quiet";
    ASSERT_TRUE(CreateProcessA(nullptr, quoted, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &started));
    EXPECT_EQ(machine().processes().Find(started.dwProcessId)->imagePath, kInstaller);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
}

class ProcessStatusTest : public ProcessTest {
protected:
    void SetUp() override {
        library = LoadLibraryA("PSAPI.DLL");
        ASSERT_NE(library, nullptr);
        enumModules =
            FunctionCast<EnumProcessModulesProc>(GetProcAddress(library, "EnumProcessModules"));
        moduleFileName =
            FunctionCast<GetModuleFileNameExAProc>(GetProcAddress(library, "GetModuleFileNameExA"));
        imageFileName = FunctionCast<GetProcessImageFileNameAProc>(
            GetProcAddress(library, "GetProcessImageFileNameA"));
        ASSERT_NE(enumModules, nullptr);
        ASSERT_NE(moduleFileName, nullptr);
        ASSERT_NE(imageFileName, nullptr);
    }
    void TearDown() override { FreeLibrary(library); }

    HMODULE library = nullptr;
    EnumProcessModulesProc enumModules = nullptr;
    GetModuleFileNameExAProc moduleFileName = nullptr;
    GetProcessImageFileNameAProc imageFileName = nullptr;
};

TEST_F(ProcessStatusTest, NamesAProcessImageInBothForms) {
    const DWORD taskManager = StartTaskManager();
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, taskManager);
    ASSERT_NE(process, nullptr);
    char name[MAX_PATH] = {};
    EXPECT_EQ(imageFileName(process, name, sizeof name),
              std::strlen("\\Device\\HarddiskVolume2\\Windows\\System32\\Taskmgr.exe"));
    EXPECT_STREQ(name, "\\Device\\HarddiskVolume2\\Windows\\System32\\Taskmgr.exe");

    HMODULE modules[64];
    DWORD needed = 0;
    ASSERT_TRUE(enumModules(process, modules, sizeof modules, &needed));
    ASSERT_GE(needed, sizeof(void*));
    EXPECT_EQ(moduleFileName(process, modules[0], name, sizeof name),
              std::strlen(kTaskManagerPath));
    EXPECT_STREQ(name, kTaskManagerPath);
    EXPECT_EQ(moduleFileName(process, nullptr, name, 8), 7u);  // cut and terminated
    EXPECT_STREQ(name, "C:\\Wind");
    char small[10];
    EXPECT_EQ(imageFileName(process, small, sizeof small), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    CloseHandle(process);
}

TEST_F(ProcessStatusTest, LimitedHandlesReachOnlyTheImageName) {
    HANDLE system = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 760);  // lsass.exe
    ASSERT_NE(system, nullptr);
    char name[MAX_PATH] = {};
    EXPECT_GT(imageFileName(system, name, sizeof name), 0u);
    EXPECT_STREQ(name, "\\Device\\HarddiskVolume2\\Windows\\System32\\lsass.exe");
    HMODULE module = nullptr;
    DWORD needed = 0;
    EXPECT_FALSE(enumModules(system, &module, sizeof(void*), &needed));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(moduleFileName(system, nullptr, name, sizeof name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(system);

    // The program's own modules: its image first, then what it loaded.
    HMODULE own[16];
    ASSERT_TRUE(enumModules(GetCurrentProcess(), own, sizeof own, &needed));
    EXPECT_EQ(own[0], GetModuleHandleA(nullptr));
    const std::size_t count = needed / sizeof(void*);
    EXPECT_NE(std::find(own, own + count, library), own + count);
}

TEST(ProcessStatusLibrary, MachineFactsRemoveTheLibraryOrAnEntryPoint) {
    sim::Desktop desktop;
    desktop.machine().facts().modules.missingExports = {"PSAPI.DLL!GetProcessImageFileNameA"};
    HMODULE library = LoadLibraryA("psapi.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetProcAddress(library, "GetProcessImageFileNameA"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_NE(GetProcAddress(library, "EnumProcessModules"), nullptr);
    FreeLibrary(library);

    desktop.machine().facts().modules.missingModules = {"psapi.dll"};
    EXPECT_EQ(LoadLibraryA("PSAPI.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

}  // namespace
}  // namespace zr
