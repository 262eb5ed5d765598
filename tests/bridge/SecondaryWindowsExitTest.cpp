// The end of a session with pop-ups and the frame still open: every one of them, and the tab, is
// destroyed before the exit gives the desktop back, and nothing of them is left.
#include <gtest/gtest.h>

#include "bridge/FrameButton.h"
#include "bridge/FrameDialog.h"
#include "bridge/PopUpDialog.h"
#include "bridge/PopUpRegistry.h"
#include "bridge/ScriptBridge.h"
#include "bridge/SessionFixture.h"
#include "common/ProcessWide.h"

namespace zr::test {
namespace {

using SecondaryWindowsExitTest = SessionFixture;

// The first entry from `from` on of `call` on a window whose description holds `target`, with
// `after` as its new value when one is given.
std::size_t IndexOf(const std::vector<sim::JournalEntry>& journal, const std::string& call,
                    const std::string& target, std::size_t from = 0,
                    const std::string& after = "") {
    for (std::size_t i = from; i < journal.size(); ++i) {
        if (journal[i].call == call && journal[i].target.find(target) != std::string::npos &&
            (after.empty() || journal[i].after == after)) {
            return i;
        }
    }
    return journal.size();
}

TEST_F(SecondaryWindowsExitTest, EveryPopUpAndTheFrameGoBeforeTheDesktopIsGivenBack) {
    Begin();
    ASSERT_TRUE(external().SB_PopUp("href=https://reference.example/a.htm"));
    ASSERT_TRUE(external().SB_PopUp("href=https://reference.example/b.htm"));
    ASSERT_TRUE(external().SB_OpenFrame("title=Notes position=left"));
    Run();
    const HWND popUpA = FindPopUp("https://reference.example/a.htm")->m_hWnd;
    const HWND popUpB = FindPopUp("https://reference.example/b.htm")->m_hWnd;
    CFrameDialog* frame = ProcessWide().secondaryWindows.frame;
    ASSERT_NE(frame, nullptr);
    const HWND frameWindow = frame->m_hWnd;
    const HWND tab = frame->tab()->m_hWnd;
    desktop().journal().Clear();

    external().SB_CloseAS();
    Run(500);
    EXPECT_EQ(FinishSession(app), 0);

    for (const HWND window : {popUpA, popUpB, frameWindow, tab}) {
        EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_TRUE(ProcessWide().secondaryWindows.popUps.empty());
    EXPECT_EQ(ProcessWide().secondaryWindows.frame, nullptr);
    // The pop-ups and the frame are the main frame's: they go with it, before the taskbar comes
    // back.
    const std::vector<sim::JournalEntry> journal = desktop().journal().Entries();
    const std::size_t mainGone = IndexOf(journal, "DestroyWindow", "AfxFrameOrView");
    const std::size_t taskbarBack = IndexOf(journal, "SetWindowPlacement", "Shell_TrayWnd");
    ASSERT_LT(taskbarBack, journal.size());
    std::size_t dialogsGone = 0;
    for (std::size_t i = IndexOf(journal, "DestroyWindow", "#32770", 0, "destroyed");
         i < journal.size(); i = IndexOf(journal, "DestroyWindow", "#32770", i + 1, "destroyed")) {
        EXPECT_LT(i, mainGone);
        EXPECT_LT(i, taskbarBack);
        ++dialogsGone;
    }
    EXPECT_EQ(dialogsGone, 3u);
}

}  // namespace
}  // namespace zr::test
