// The dialog naming a blacklisted application: its texts, its help page through the shell, and
// the shell's failure reported without closing it.
#include "lockdown/BlockingAppDialog.h"

#include <gtest/gtest.h>

#include "framework/AfxState.h"
#include "platform/Input.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ScriptedUser.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

constexpr const char* kHelp =
    "https://help.ardentis-zeruru.example/secure/help/kbase/_apps/0123456789abcdef.html";

class BlockingAppDialogTest : public DefaultMachineTest {
protected:
    ~BlockingAppDialogTest() override { AfxResetState(); }

    // The candidate clicks More Info after 300 ms and OK after a second.
    void ScriptMoreInfoThenOk() {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().Click({"#32770", "Ardentis Zeruru", 1001}, 300);
        desktop().user().ExpectBox(
            {"", std::string("Ardentis Zeruru"), sim::BoxAnswer::ClickButton(IDOK), 1000});
    }
    std::vector<sim::ShownBox> Boxes() {
        sim::BatonGuard guard(desktop().baton());
        return desktop().user().Boxes();
    }
};

TEST_F(BlockingAppDialogTest, NamesTheApplicationAndOpensItsHelpPage) {
    ScriptMoreInfoThenOk();
    ShowBlockingAppDialog("Zoom", kHelp);

    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].dialog);
    EXPECT_EQ(boxes[0].caption, "Ardentis Zeruru");
    EXPECT_EQ(boxes[0].answer, IDOK);
    const std::vector<sim::ShellLaunch> launches = desktop().machine().shellLaunches().All();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].operation, "open");
    EXPECT_EQ(launches[0].file, kHelp);
    EXPECT_EQ(launches[0].parameters, "");
    EXPECT_EQ(launches[0].showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(launches[0].owner, GetDesktopWindow());
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(BlockingAppDialogTest, AShellFailureIsReportedAndTheDialogStays) {
    desktop().machine().facts().shellExecuteFailure = 2;
    ScriptMoreInfoThenOk();
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ExpectBox(
            {"Cannot open URL", std::nullopt, sim::BoxAnswer::PressKey(VK_RETURN), 100});
    }
    ShowBlockingAppDialog("Zoom", kHelp);

    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, std::string("Cannot open URL ") + kHelp + ", error code 2");
    EXPECT_EQ(boxes[0].answer, IDOK);  // the dialog closed only by its own OK, afterwards
    EXPECT_TRUE(desktop().Failures().empty());
}

}  // namespace
}  // namespace zr::test
