#include "lockdown/StartupProcessCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DiagnosticLog.h"
#include "common/Md5.h"
#include "lockdown/LockdownTest.h"
#include "lockdown/ProcessBlacklistTable.h"
#include "platform/sim/Machine.h"

namespace zr::test {
namespace {

constexpr const char* kHelpServer = "https://help.ardentis-zeruru.example/secure/help/kbase/_apps/";
constexpr const char* kLogPath = "C:\\Users\\candidate\\AppData\\Local\\Temp\\ASB_070326.log";

struct Dialog {
    std::string displayName;
    std::string helpAddress;
    bool operator==(const Dialog&) const = default;
};

void PrintTo(const Dialog& dialog, std::ostream* out) {
    *out << "{" << dialog.displayName << ", " << dialog.helpAddress << "}";
}

std::string HelpPage(const std::string& imageName) {
    return kHelpServer + Md5Text(imageName) + ".html";
}

class StartupProcessCheckTest : public LockdownTest {
protected:
    sim::Machine& machine() { return desktop().machine(); }

    void Run(const std::string& imagePath, DWORD session = 1) {
        machine().processes().Start({0, sim::kExplorerProcessId, imagePath, session, 1, 0});
    }

    // Runs the check as start-up does; the dialogs shown are collected.
    bool Check() {
        const ProcessBlacklistTable table;
        const DiagnosticLog log(kLogPath);
        return RunStartupProcessCheck(table, log,
                                      [this](const std::string& name, const std::string& address) {
                                          m_dialogs.push_back({name, address});
                                      });
    }

    std::string Log() { return machine().files().ReadContent(kLogPath).value_or(""); }

    std::vector<Dialog> m_dialogs;
};

TEST_F(StartupProcessCheckTest, AnOrdinaryMachinePassesWithoutDialogsOrLogLines) {
    EXPECT_TRUE(Check());
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_EQ(Log(), "");
}

TEST_F(StartupProcessCheckTest, TwoInstancesOnTheConsoleGiveOneDialog) {
    Run("C:\\Program Files\\AnyDesk\\AnyDesk.exe");
    Run("C:\\Program Files\\AnyDesk\\AnyDesk.exe");
    EXPECT_FALSE(Check());
    EXPECT_EQ(m_dialogs, (std::vector<Dialog>{{"AnyDesk", HelpPage("anydesk.exe")}}));
    EXPECT_EQ(Log(), "09:30:00 Process anydesk.exe is blacklisted\r\n");
}

TEST_F(StartupProcessCheckTest, OneApplicationWithTwoExecutablesGetsADialogForEach) {
    Run("C:\\Program Files\\TeamViewer\\TeamViewer.exe");
    Run("C:\\Program Files\\TeamViewer\\tv_x64.exe");
    Run("C:\\Windows\\System32\\mspaint.exe");
    EXPECT_FALSE(Check());
    // In list order (sorted), each with the help page of its own executable.
    EXPECT_EQ(m_dialogs, (std::vector<Dialog>{{"TeamViewer", HelpPage("teamviewer.exe")},
                                              {"TeamViewer", HelpPage("tv_x64.exe")}}));
    EXPECT_NE(m_dialogs[0].helpAddress, m_dialogs[1].helpAddress);
}

TEST_F(StartupProcessCheckTest, ARemoteSessionIsLoggedAndOnlyItsProcessesCount) {
    machine().facts().session = {true, 300, "examinee", "EXAMS", "RDP-Tcp#4"};
    Run("C:\\Program Files\\Zoom\\bin\\Zoom.exe", 300);
    Run("C:\\Program Files\\Zoom\\bin\\Zoom.exe", 300);
    Run("C:\\Program Files\\AnyDesk\\AnyDesk.exe", 1);  // someone else's session
    EXPECT_FALSE(Check());
    // Not de-duplicated: one dialog per running instance.
    EXPECT_EQ(m_dialogs, (std::vector<Dialog>{{"Zoom", HelpPage("zoom.exe")},
                                              {"Zoom", HelpPage("zoom.exe")}}));
    EXPECT_EQ(Log(),
              "09:30:00 This application is running as a remote session\n"
              "User name : examinee, Session ID : 300\n\n\r\n"
              "09:30:00 Process zoom.exe is blacklisted\r\n"
              "09:30:00 Process zoom.exe is blacklisted\r\n");
}

TEST_F(StartupProcessCheckTest, NothingToListMeansNothingFound) {
    Run("C:\\Program Files\\AnyDesk\\AnyDesk.exe");
    machine().facts().snapshotFailure = ERROR_NOT_ENOUGH_MEMORY;
    EXPECT_TRUE(Check());
    EXPECT_TRUE(m_dialogs.empty());
}

TEST_F(StartupProcessCheckTest, TheHelpPageIsTheDigestOfTheLowerCaseImageName) {
    const std::string address = BlockingApplicationHelpAddress("AnyDesk.EXE");
    EXPECT_EQ(address, HelpPage("anydesk.exe"));
    // 32 lower-case hexadecimal digits between the server's path and ".html".
    const std::string digest = address.substr(std::string(kHelpServer).size(), 32);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(address.ends_with(digest + ".html"));
}

}  // namespace
}  // namespace zr::test
