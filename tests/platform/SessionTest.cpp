#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/Kernel.h"
#include "platform/Sessions.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

class SessionTest : public ::testing::Test {
protected:
    static std::string UserName() {
        LPSTR buffer = nullptr;
        DWORD bytes = 0;
        EXPECT_TRUE(WTSQuerySessionInformationA(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION,
                                                WTSUserName, &buffer, &bytes));
        std::string name(buffer);
        EXPECT_EQ(bytes, name.size() + 1);
        WTSFreeMemory(buffer);
        return name;
    }

    static DWORD SessionId() {
        LPSTR buffer = nullptr;
        DWORD bytes = 0;
        EXPECT_TRUE(WTSQuerySessionInformationA(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION,
                                                WTSSessionId, &buffer, &bytes));
        EXPECT_EQ(bytes, sizeof(DWORD));
        DWORD id = 0;
        std::memcpy(&id, buffer, sizeof id);
        WTSFreeMemory(buffer);
        return id;
    }

    // The processes of one session: id -> name.
    static std::map<DWORD, std::string> ProcessesOfSession(DWORD sessionId) {
        WTS_PROCESS_INFOA* processes = nullptr;
        DWORD count = 0;
        EXPECT_TRUE(WTSEnumerateProcessesA(WTS_CURRENT_SERVER_HANDLE, 0, 1, &processes, &count));
        std::map<DWORD, std::string> found;
        for (DWORD i = 0; i < count; ++i) {
            if (processes[i].SessionId == sessionId) {
                found[processes[i].ProcessId] = processes[i].pProcessName;
            }
        }
        WTSFreeMemory(processes);
        return found;
    }

    sim::Desktop desktop;
};

TEST_F(SessionTest, ConsoleSessionOfTheDefaultMachine) {
    EXPECT_EQ(UserName(), "candidate");
    EXPECT_EQ(SessionId(), 1u);
    const std::map<DWORD, std::string> console = ProcessesOfSession(1);
    EXPECT_EQ(console.at(GetCurrentProcessId()), "zeruru.exe");
    EXPECT_EQ(console.at(sim::kExplorerProcessId), "explorer.exe");
    EXPECT_EQ(console.count(sim::kSystemProcessId), 0u);
    EXPECT_EQ(ProcessesOfSession(0).at(sim::kSystemProcessId), "System");
    EXPECT_EQ(desktop.machine().sessionMemory().Count(), 0u);  // everything was freed
}

TEST_F(SessionTest, RemoteSessionWithALargeIdSeesItsOwnProcesses) {
    sim::MachineFacts& facts = desktop.machine().facts();
    facts.session = {true, 300, "exam.remote", "SCHOOL", "RDP-Tcp#7"};
    facts.processes.push_back({7000, 6990, "C:\\Windows\\explorer.exe", 300, 40, 0});
    facts.processes.push_back({7100, 7000, "C:\\Games\\solitaire.exe", 300, 4, 0});

    EXPECT_EQ(UserName(), "exam.remote");
    EXPECT_EQ(SessionId(), 300u);
    const std::map<DWORD, std::string> remote = ProcessesOfSession(300);
    EXPECT_EQ(remote, (std::map<DWORD, std::string>{{7000, "explorer.exe"},
                                                    {7100, "solitaire.exe"},
                                                    {GetCurrentProcessId(), "zeruru.exe"}}));
    // The console user's programs run on beside it, in their own session.
    EXPECT_EQ(ProcessesOfSession(1).count(sim::kTextEditorProcessId), 1u);

    LPSTR buffer = nullptr;
    DWORD bytes = 0;
    ASSERT_TRUE(WTSQuerySessionInformationA(WTS_CURRENT_SERVER_HANDLE, 300, WTSWinStationName,
                                            &buffer, &bytes));
    EXPECT_STREQ(buffer, "RDP-Tcp#7");
    WTSFreeMemory(buffer);
}

TEST_F(SessionTest, BadArgumentsAreRefused) {
    LPSTR buffer = nullptr;
    DWORD bytes = 0;
    EXPECT_FALSE(
        WTSQuerySessionInformationA(WTS_CURRENT_SERVER_HANDLE, 42, WTSUserName, &buffer, &bytes));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(WTSQuerySessionInformationA(reinterpret_cast<HANDLE>(0x10), WTS_CURRENT_SESSION,
                                             WTSUserName, &buffer, &bytes));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    WTS_PROCESS_INFOA* processes = nullptr;
    DWORD count = 0;
    EXPECT_FALSE(WTSEnumerateProcessesA(WTS_CURRENT_SERVER_HANDLE, 0, 2, &processes, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace zr
