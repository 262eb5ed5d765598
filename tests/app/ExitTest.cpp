// The end of a session: the close step before everything else, ExitInstance's restorations in
// their order, restorations of measures that were never switched on, and an exception in one of
// them skipping only that one, the exit still ending with 0.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ApplicationFixture.h"
#include "bridge/ScriptBridge.h"
#include "common/ProcessWide.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/Journal.h"
#include "platform/sim/ScriptedUser.h"

namespace zr::test {
namespace {

constexpr const char* kLink = "arsb:url=aHR0cHM6Ly9leGFtLmV4YW1wbGUvc3RhcnQ&lang=en";
constexpr const char* kWarning = "Part of Ardentis Zeruru's security processes";

// A window of another application that fails when it is shown again, once asked to.
bool g_failWhenShown = false;
LRESULT FailingWhenShownProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_failWhenShown && message == WM_SHOWWINDOW && wParam != 0) {
        throw std::runtime_error("the window failed");
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ExitTest : public ApplicationFixture {
protected:
    ~ExitTest() override { g_failWhenShown = false; }

    // The journal's entries from the first one of `call` on; the calls only.
    std::vector<std::string> CallsFrom(const std::string& call) {
        std::vector<std::string> calls;
        bool started = false;
        for (const sim::JournalEntry& entry : desktop().journal().Entries()) {
            started = started || call.empty() || entry.call == call;
            if (started) {
                calls.push_back(entry.call + " " + entry.target);
            }
        }
        return calls;
    }
    // The first of `calls` made by `call` on a window whose description contains `target`.
    static std::size_t IndexOf(const std::vector<std::string>& calls, const std::string& call,
                               const std::string& target = {}) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].starts_with(call + " ") && calls[i].find(target) != std::string::npos) {
                return i;
            }
        }
        return calls.size();
    }
};

TEST_F(ExitTest, TheCloseStepComesFirstThenTheRestorationsInOrder) {
    Answer(kWarning);
    CASBApp app;
    ASSERT_TRUE(StartSession(app, kLink));
    RunSessionFor(app, 2500);
    desktop().journal().Clear();
    app.external->SB_CloseAS();
    RunSessionFor(app, 500);
    EXPECT_EQ(FinishSession(app), 0);

    // The frame goes first; then the keyboard filter's thread stops and takes its hook out,
    // before anything is given back; the taskbar comes back before the policy, and the hidden
    // windows last.
    const std::vector<std::string> calls = CallsFrom("");
    const std::size_t frameGone = IndexOf(calls, "DestroyWindow", "AfxFrameOrView");
    const std::size_t taskbar = IndexOf(calls, "SetWindowPlacement", "Shell_TrayWnd");
    const std::size_t policy = IndexOf(calls, "RegSetValueExA");
    const std::size_t unhook = IndexOf(calls, "UnhookWindowsHookEx");
    const std::size_t mail = IndexOf(calls, "SetWindowPlacement", "Inbox - Mail");
    ASSERT_LT(mail, calls.size()) << ::testing::PrintToString(calls);
    EXPECT_LT(frameGone, unhook);
    EXPECT_LT(unhook, taskbar);
    EXPECT_LT(taskbar, policy);
    EXPECT_LT(policy, mail);
    EXPECT_EQ(app.external, nullptr);
    EXPECT_EQ(app.processTable, nullptr);
    EXPECT_TRUE(LastRunLines().back().starts_with("Exit "));
}

TEST_F(ExitTest, WithoutTheKeyboardFilterTheHiddenWindowsStillComeBack) {
    desktop().machine().facts().hookFailure = 5;  // access denied
    Answer(kWarning);
    CASBApp app;
    ASSERT_TRUE(StartSession(app, kLink));
    ASSERT_FALSE(ProcessWide().hiddenWindows.empty());
    app.external->SB_CloseAS();
    RunSessionFor(app, 500);
    EXPECT_EQ(FinishSession(app), 0);

    for (const auto& [hwnd, placement] : ProcessWide().hiddenWindows) {
        EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, placement.showCmd != SW_HIDE);
    }
    const std::vector<std::string> calls = CallsFrom("SetWindowPlacement");
    EXPECT_EQ(IndexOf(calls, "UnhookWindowsHookEx"), calls.size());
    // Hidden at start-up, shown at exit.
    EXPECT_GE(calls.size(), 2u);
}

TEST_F(ExitTest, ASecondCloseRequestWhileTheQuestionIsUpIsIgnored) {
    Answer(kWarning);
    CASBApp app;
    ASSERT_TRUE(StartSession(app, kLink));
    // The exam's script asks twice (a double click on its Leave button); the candidate takes
    // a moment to answer, and the second request arrives while the question is up.
    {
        const sim::BatonGuard guard(desktop().baton());
        desktop().user().ExpectBox(
            {"will now close", std::nullopt, sim::BoxAnswer::PressKey('Y'), 1000});
    }
    app.external->SB_ExitAS();
    app.external->SB_ExitAS();
    RunSessionFor(app, 3000);
    EXPECT_EQ(FinishSession(app), 0);

    int questions = 0;
    for (const sim::ShownBox& box : Boxes()) {
        questions += box.text.find("will now close") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(LastRunLines().back().starts_with("Exit "));
}

TEST_F(ExitTest, AWindowWhoseProgramHangsDoesNotHoldTheExitUp) {
    Answer(kWarning);
    CASBApp app;
    ASSERT_TRUE(StartSession(app, kLink));
    ASSERT_FALSE(ProcessWide().hiddenWindows.empty());
    const auto [hung, placement] = *ProcessWide().hiddenWindows.begin();
    const std::int64_t answersAgainAt = Now() + 5000;
    {
        const sim::BatonGuard guard(desktop().baton());
        desktop().foreignWindows().Hang(hung, answersAgainAt);
    }
    app.external->SB_CloseAS();
    RunSessionFor(app, 500);
    EXPECT_EQ(FinishSession(app), 0);
    EXPECT_LT(Now(), answersAgainAt);

    // The others are back at once; the hung one once its program answers again.
    for (const auto& [hwnd, saved] : ProcessWide().hiddenWindows) {
        if (hwnd != hung) {
            EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, saved.showCmd != SW_HIDE);
        }
    }
    EXPECT_FALSE(IsWindowVisible(hung));
    Sleep(static_cast<DWORD>(answersAgainAt + 1000 - Now()));
    EXPECT_EQ(IsWindowVisible(hung) != FALSE, placement.showCmd != SW_HIDE);
}

TEST_F(ExitTest, AnExceptionInARestorationSkipsThatStepAndTheRestStillRun) {
    RegisterTestClass("FailingWhenShown", FailingWhenShownProcedure);
    const HWND other =
        CreateWindowExA(0, "FailingWhenShown", "Notes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                        300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    Answer(kWarning);
    CASBApp app;
    ASSERT_TRUE(StartSession(app, kLink));
    ASSERT_FALSE(IsWindowVisible(other));
    const HiddenWindowTable hidden = ProcessWide().hiddenWindows;
    g_failWhenShown = true;
    app.external->SB_CloseAS();
    RunSessionFor(app, 500);
    EXPECT_EQ(FinishSession(app), 0);

    // The step that gives the windows back stopped at the failing window; the steps after it
    // still ran: the document mode was restored and the owned objects deleted.
    EXPECT_TRUE(LastRunLines().back().starts_with("Exit "));
    EXPECT_EQ(app.external, nullptr);
    EXPECT_EQ(app.processTable, nullptr);
    EXPECT_FALSE(CallsFrom("RegDeleteValueA").empty());
    bool beforeFailing = true;
    for (const auto& [hwnd, placement] : hidden) {
        beforeFailing = beforeFailing && hwnd != other;
        if (beforeFailing && placement.showCmd != SW_HIDE) {
            EXPECT_TRUE(IsWindowVisible(hwnd));
        }
    }
    DestroyWindow(other);
}

}  // namespace
}  // namespace zr::test
