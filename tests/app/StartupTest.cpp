// The application object's start-up: the log it writes, the boxes it shows, the order in which it
// changes the machine, and the ways start-up ends early (Cancel, the "about" form, a refused
// launch, a virtual machine, a failed construction).
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "ApplicationFixture.h"
#include "bridge/ScriptBridge.h"
#include "common/ProcessWide.h"
#include "framework/CException.h"
#include "framework/CWnd.h"
#include "framework/ComError.h"
#include "platform/Input.h"
#include "platform/ProcessExit.h"
#include "platform/Registry.h"
#include "platform/sim/Baton.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::test {
namespace {

// A protocol link of the "url" form, to https://exam.example/start.
constexpr const char* kLink = "arsb:url=aHR0cHM6Ly9leGFtLmV4YW1wbGUvc3RhcnQ&lang=en";
constexpr const char* kWarning = "Part of Ardentis Zeruru's security processes";
constexpr const char* kPolicyKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

std::string FileVersion() {
    const resources::FileVersion v = resources::GetFileVersion();
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build) +
           "." + std::to_string(v.revision);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.starts_with(prefix);
}

class StartupTest : public ApplicationFixture {
protected:
    // The position of the first journal entry for `call` whose target contains `target`; the
    // journal's size when there is none.
    std::size_t FirstChange(const std::string& call, const std::string& target = {},
                            std::size_t from = 0) {
        const std::vector<sim::JournalEntry> entries = desktop().journal().Entries();
        for (std::size_t i = from; i < entries.size(); ++i) {
            if (entries[i].call == call && entries[i].target.find(target) != std::string::npos) {
                return i;
            }
        }
        return entries.size();
    }
    bool Changed(const std::string& call, const std::string& target = {}) {
        return FirstChange(call, target) < desktop().journal().Entries().size();
    }
    std::optional<sim::RegistryValue> PolicyValue() {
        return desktop().machine().registry().Value(HKEY_LOCAL_MACHINE, kPolicyKey,
                                                    "HideFastUserSwitching");
    }
};

TEST_F(StartupTest, TheLogTellsTheStartUpInOrderFromTheBannerToTheExit) {
    Answer(kWarning);
    CloseMainWindowAfter(1000);
    EXPECT_EQ(Run(kLink), 0);

    const std::vector<std::string> lines = LastRunLines();
    ASSERT_EQ(lines.size(), 11u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], std::string(40, '-'));
    // UTC+1 on the machine: the banner's local start is an hour after the UTC stamps.
    EXPECT_EQ(lines[1], "Start 03/07/26 10:30:00 W. Europe Standard Time");
    EXPECT_EQ(lines[2], "C:\\Users\\candidate\\AppData\\Local\\Temp\\ASB_070326.log");
    EXPECT_EQ(lines[3], "Version " + FileVersion());
    EXPECT_EQ(lines[4], "IE version 11.0");
    EXPECT_EQ(lines[5], "OS version 10.0");
    EXPECT_EQ(lines[6], std::string("Protocol launch: ") + kLink);
    EXPECT_EQ(lines[7],
              "User-Agent:  Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 10.0; Win64; "
              "x64; Trident/7.0)");
    // The first navigation: the start page's server does not exist on this machine.
    EXPECT_EQ(lines[8], "Navigating to: https://exam.example/start");
    EXPECT_EQ(lines[9], "https://exam.example/start returned HRESULT 0x800c0005");
    EXPECT_TRUE(StartsWith(lines[10], "Exit 03/07/26 10:30:0")) << lines[10];
    // The banner is written without a stamp; every other line has one.
    const std::vector<std::string> raw = LogLines();
    EXPECT_EQ(raw[raw.size() - 11], std::string(40, '-'));
    EXPECT_EQ(raw[raw.size() - 10].substr(0, 9), "09:30:00 ");
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(StartupTest, TheWarningBoxAsksOnTheDesktopWindowBeforeAnythingIsLocked) {
    Answer(kWarning);
    CloseMainWindowAfter(1000);
    EXPECT_EQ(Run(kLink), 0);

    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);  // the warning, then the close step's confirmation
    EXPECT_EQ(boxes[0].caption, "Ardentis Zeruru");
    EXPECT_EQ(boxes[0].text, *resources::FindString(resources::IDS_STARTUP_WARNING));
    EXPECT_EQ(boxes[0].style, 0x50031u);
    EXPECT_EQ(boxes[0].answer, IDOK);
}

TEST_F(StartupTest, TheJournalShowsTheLockdownInItsOrderAndItsUndoingAtExit) {
    Answer(kWarning);
    CloseMainWindowAfter(1000);
    EXPECT_EQ(Run(kLink), 0);

    // Start-up: policy, taskbar, hook, other windows hidden, cover window, main window shown.
    const std::size_t policy = FirstChange("RegSetValueExA", "HideFastUserSwitching");
    const std::size_t taskbar = FirstChange("SetWindowPlacement", "Shell_TrayWnd");
    const std::size_t hook = FirstChange("SetWindowsHookExA");
    const std::size_t mail = FirstChange("SetWindowPlacement", "Inbox - Mail");
    const std::size_t cover = FirstChange("CreateWindowExA", "PresenterClass");
    // The frame is shown once when it is made; the maximised show comes after the cover.
    const std::size_t shown = FirstChange("ShowWindow", "AfxFrameOrView", cover);
    const std::size_t size = desktop().journal().Entries().size();
    std::string journal;
    for (const sim::JournalEntry& entry : desktop().journal().Entries()) {
        journal += sim::FormatJournalEntry(entry) + "\n";
    }
    ASSERT_LT(shown, size) << journal;
    EXPECT_LT(policy, taskbar);
    EXPECT_LT(taskbar, hook);
    EXPECT_LT(hook, mail);
    EXPECT_LT(mail, cover);
    EXPECT_LT(cover, shown) << journal;

    // Exit: the hook goes first, with the filter's thread; the taskbar comes back before the
    // policy, then the windows.
    const std::size_t taskbarBack = FirstChange("SetWindowPlacement", "Shell_TrayWnd", shown);
    const std::size_t policyBack = FirstChange("RegSetValueExA", "HideFastUserSwitching", shown);
    const std::size_t unhook = FirstChange("UnhookWindowsHookEx");
    const std::size_t mailBack = FirstChange("SetWindowPlacement", "Inbox - Mail", unhook);
    ASSERT_LT(mailBack, size);
    EXPECT_LT(unhook, taskbarBack);
    EXPECT_LT(taskbarBack, policyBack);
    EXPECT_LT(policyBack, mailBack);
    EXPECT_EQ(PolicyValue(), sim::RegistryValue::Dword(0));
}

TEST_F(StartupTest, CancelAtTheWarningEndsStartUpBeforeAnyLockdownStepAndStillExits) {
    // The machine's owner hides fast user switching by policy: a start-up that ends early must
    // leave that alone.
    desktop().machine().registry().SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, "HideFastUserSwitching",
                                            sim::RegistryValue::Dword(1));
    desktop().journal().Clear();
    Answer(kWarning, VK_ESCAPE);
    {
        // One application object at a time: the second run below makes its own.
        CASBApp app;
        EXPECT_EQ(RunApp(app, kLink), 0);

        EXPECT_EQ(Boxes().at(0).answer, IDCANCEL);
        EXPECT_FALSE(Changed("RegSetValueExA", "HideFastUserSwitching"));
        EXPECT_FALSE(Changed("SetWindowsHookExA"));
        EXPECT_FALSE(Changed("SetWindowPlacement"));
        EXPECT_FALSE(Changed("CreateWindowExA", "PresenterClass"));
        EXPECT_EQ(PolicyValue(), sim::RegistryValue::Dword(1));

        // ExitInstance ran: the exit line, and the owned objects are gone.
        const std::vector<std::string> lines = LastRunLines();
        EXPECT_EQ(lines[lines.size() - 2], std::string("Protocol launch: ") + kLink);
        EXPECT_TRUE(StartsWith(lines.back(), "Exit ")) << lines.back();
        EXPECT_EQ(app.external, nullptr);
        EXPECT_EQ(app.processTable, nullptr);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
}

TEST_F(StartupTest, CancelAtTheWarningLeavesAnAbsentPolicyValueAbsent) {
    desktop().machine().registry().DeleteValue(HKEY_LOCAL_MACHINE, kPolicyKey,
                                               "HideFastUserSwitching");
    Answer(kWarning, VK_ESCAPE);
    EXPECT_EQ(Run(kLink), 0);
    EXPECT_EQ(PolicyValue(), std::nullopt);
    EXPECT_EQ(Boxes().size(), 1u) << "the run did not get as far as the warning";
}

TEST_F(StartupTest, AStandardUserKeepsFastUserSwitchingAndTheLogSaysWhy) {
    // Without administrator rights the machine's policies can be read but not changed.
    desktop().machine().registry().RefuseAccess(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_SET_VALUE);
    Answer(kWarning);
    CloseMainWindowAfter(1000);
    EXPECT_EQ(Run(kLink), 0);
    const std::vector<std::string> lines = LastRunLines();
    const auto refused = std::find(lines.begin(), lines.end(),
                                   "Fast user switching stays available: the machine policy could "
                                   "not be changed (error 5, administrator rights needed)");
    ASSERT_NE(refused, lines.end()) << ::testing::PrintToString(lines);
    // The session went on: the first navigation came after the line.
    const auto navigated =
        std::find(lines.begin(), lines.end(), "Navigating to: https://exam.example/start");
    EXPECT_LT(refused, navigated);
    EXPECT_NE(navigated, lines.end());
}

TEST_F(StartupTest, TheAboutFormShowsTheVersionsAndTheLogPathAndStartsNoSession) {
    Answer("Ardentis Zeruru Browser version");
    EXPECT_EQ(Run("arsb:about"), 0);

    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Ardentis Zeruru Browser");
    EXPECT_EQ(boxes[0].text, "Ardentis Zeruru Browser version " + FileVersion() +
                                 "\r\n\r\nInternet Explorer version 11.0\r\n\r\n"
                                 "C:\\Users\\candidate\\AppData\\Local\\Temp\\ASB_070326.log");
    EXPECT_EQ(boxes[0].style & MB_TYPEMASK, MB_OK);
    EXPECT_FALSE(Changed("CreateWindowExA", "AfxFrameOrView"));
    EXPECT_TRUE(StartsWith(LastRunLines().back(), "Exit "));
}

TEST_F(StartupTest, ACommandLineWithoutArgumentIsARefusedLaunchFile) {
    const std::string refusal(*resources::FindString(resources::IDS_LAUNCH_REFUSED));
    Answer(refusal);
    EXPECT_EQ(Run(""), 0);
    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, refusal + "\n");
    EXPECT_FALSE(Changed("CreateWindowExA", "AfxFrameOrView"));
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(StartupTest, AVirtualMachineEndsTheProcessWithoutTheExitSequence) {
    auto& cpu = desktop().machine().facts().cpu;
    cpu.hypervisorPresent = true;
    cpu.hypervisorVendor = "VMwareVMware";
    Answer("Cannot be run from within a Virtual Machine");
    EXPECT_EQ(Run(kLink), 1);

    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    const std::vector<std::string> lines = LastRunLines();
    EXPECT_TRUE(StartsWith(lines.back(), "Version ")) << lines.back();
}

TEST_F(StartupTest, MissingVersionSourcesLeaveTheirLinesEmptyAndARefusedRecordStillLogsTheOs) {
    auto& facts = desktop().machine().facts();
    facts.program.hasVersionResource = false;
    facts.engine.svcVersion.reset();
    facts.engine.version.reset();
    facts.modules.missingModules.insert("shdocvw.dll");
    facts.osVersion.refusesExtendedRecord = true;
    facts.osVersion.major = 6;
    facts.osVersion.minor = 1;
    Answer("Ardentis Zeruru Browser version");
    EXPECT_EQ(Run("arsb:about"), 0);

    const std::vector<std::string> lines = LastRunLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3], "Version ");
    EXPECT_EQ(lines[4], "IE version ");
    EXPECT_EQ(lines[5], "OS version 6.1");
    EXPECT_EQ(ProcessWide().osVersion.dwOSVersionInfoSize, 148u);
    EXPECT_TRUE(StartsWith(Boxes().at(0).text,
                           "Ardentis Zeruru Browser version \r\n\r\nInternet Explorer version "
                           "\r\n\r\n"));
}

TEST_F(StartupTest, ABlacklistedApplicationEndsStartUpAfterItsDialogAndTheExitGivesBack) {
    desktop().machine().facts().processes.push_back(
        {4800, sim::kExplorerProcessId, "C:\\Program Files\\Zoom\\bin\\Zoom.exe", 1, 30, 0});
    Answer(kWarning);
    Answer("Zoom is running");
    EXPECT_EQ(Run(kLink), 0);

    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].dialog);
    EXPECT_EQ(boxes[1].caption, "Ardentis Zeruru");
    const std::vector<std::string> lines = LastRunLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Process zoom.exe is blacklisted"),
              lines.end());
    // The policy and the taskbar were changed before the check and are given back; nothing
    // after the check ran.
    EXPECT_EQ(PolicyValue(), sim::RegistryValue::Dword(0));
    EXPECT_TRUE(IsWindowVisible(FindWindowA("Shell_TrayWnd", nullptr)));
    EXPECT_FALSE(Changed("SetWindowsHookExA"));
    EXPECT_FALSE(Changed("CreateWindowExA", "PresenterClass"));
}

// --- the application object's construction -----------------------------------------------------

TEST_F(StartupTest, AFailedConstructionSaysWhyInABoxAndEndsWithExitCodeOne) {
    struct Case {
        CASBApp::ExternalFactory factory;
        std::string text;
    };
    const Case cases[] = {
        {[]() -> std::unique_ptr<CScriptBridge> {
             throw ComError(E_OUTOFMEMORY, "the automation layer ran out of memory");
         },
         "Failed to start ASB, com error HRESULT 8007000E, 'the automation layer ran out of "
         "memory'"},
        {[]() -> std::unique_ptr<CScriptBridge> { throw std::bad_alloc(); },
         "Failed to start ASB, std::exception 'std::bad_alloc'"},
        {[]() -> std::unique_ptr<CScriptBridge> { AfxThrowMemoryException(); },
         "Failed to start ASB, unknown error"},
    };
    for (const Case& c : cases) {
        Answer(c.text);
        int exitCode = -1;
        try {
            CASBApp app(c.factory);
            ADD_FAILURE() << "the construction went on: " << c.text;
        } catch (const ProcessExit& exit) {
            exitCode = static_cast<int>(exit.exitCode);
        }
        EXPECT_EQ(exitCode, 1) << c.text;
        const std::vector<sim::ShownBox> boxes = Boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, c.text);
        EXPECT_EQ(boxes.back().caption, "Error");
        EXPECT_EQ(AfxGetApp(), nullptr);
    }
    // Nothing was logged: the failure came before the log's path was known.
    EXPECT_TRUE(LogLines().empty());
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(StartupTest, AComErrorWithoutDescriptionCarriesTheSystemsText) {
    const ComError error(E_OUTOFMEMORY);
    EXPECT_EQ(error.Error(), E_OUTOFMEMORY);
    EXPECT_FALSE(error.ErrorMessage().empty());
    EXPECT_EQ(error.ErrorMessage().find('\n'), std::string::npos);
    EXPECT_EQ(ComError(MakeHResult(0x8FFF1234u)).ErrorMessage(), "Unknown error 0x8FFF1234");
}

// --- the application's commands and its first-page step ---------------------------------------

TEST_F(StartupTest, TheMainWindowComesForwardOnceOnTheFirstPage) {
    Answer(kWarning);
    CASBApp app;
    app.m_strCmdLine = kLink;
    ASSERT_TRUE(app.InitApplication());
    ASSERT_TRUE(app.InitInstance());
    const HWND main = app.m_pMainWnd->m_hWnd;
    const HWND other = FindWindowA("MailClient", nullptr);
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(other);
    ASSERT_NE(GetForegroundWindow(), main);

    app.BringMainWindowForward();
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(app.mainWindowShown.load(), 1);

    SetForegroundWindow(other);
    app.BringMainWindowForward();
    EXPECT_EQ(GetForegroundWindow(), other);

    app.m_pMainWnd->DestroyWindow();
    app.ExitInstance();
}

TEST_F(StartupTest, TheAboutCommandShowsTheAboutDialogAndNewAndOpenReachTheLibrary) {
    CASBApp app;
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ExpectBox(
            {"", std::string("About Ardentis Zeruru"), sim::BoxAnswer::PressKey(VK_RETURN)});
    }
    EXPECT_TRUE(app.OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr));
    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].dialog);
    EXPECT_EQ(boxes[0].answer, IDOK);

    AFX_CMDHANDLERINFO handler{};
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, &handler));
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, &handler));
}

}  // namespace
}  // namespace zr::test
