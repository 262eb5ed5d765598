// The download progress window: its shape and layout, the remembered position, the caption's
// whole percentage, and the pump with Escape and Cancel.
#include <gtest/gtest.h>

#include <string>

#include "bridge/ProgressWindow.h"
#include "framework/AfxState.h"
#include "framework/CWinApp.h"
#include "platform/Gdi.h"
#include "platform/Kernel.h"
#include "platform/sim/MessageRecorder.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

constexpr const char* kCaption = "Ardentis Zeruru Upgrade";

class ProgressWindowTest : public DefaultMachineTest {
protected:
    ProgressWindowTest() {
        desktop().machine().files().SetFolderWritable("C:\\Windows", true);
        app.m_strProfileName = "zeruru.INI";
    }
    ~ProgressWindowTest() override {
        if (progress.m_hWnd != nullptr) {
            progress.DestroyWindow();
        }
        AfxResetState();
    }

    std::string Caption() const {
        char text[128] = {};
        GetWindowTextA(progress.m_hWnd, text, sizeof text);
        return text;
    }
    RECT ChildRect(int id) const {
        RECT rect{};
        GetWindowRect(GetDlgItem(progress.m_hWnd, id), &rect);
        POINT origin{0, 0};
        ClientToScreen(progress.m_hWnd, &origin);
        return {rect.left - origin.x, rect.top - origin.y, rect.right - origin.x,
                rect.bottom - origin.y};
    }
    int CaptionChanges() {
        int changes = 0;
        for (const sim::RecordedMessage& message : desktop().recorder().Recorded()) {
            changes += message.message == WM_SETTEXT && message.hwnd == progress.m_hWnd ? 1 : 0;
        }
        desktop().recorder().Clear();
        return changes;
    }

    CWinApp app;
    ProgressWindow progress;
};

TEST_F(ProgressWindowTest, IsACaptionedPopUpWithTextBarAndCancelLaidOutByItsFont) {
    ASSERT_TRUE(progress.Create(nullptr, kCaption, TRUE, FALSE));
    const HWND hwnd = progress.m_hWnd;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & (WS_POPUP | WS_CAPTION),
              WS_POPUP | WS_CAPTION);
    EXPECT_NE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0u);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0u);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_NE(GetForegroundWindow(), hwnd);  // shown without activation
    EXPECT_EQ(Caption(), kCaption);

    char className[64];
    GetClassNameA(GetDlgItem(hwnd, ProgressWindow::kProgressId), className, sizeof className);
    EXPECT_STREQ(className, PROGRESS_CLASSA);
    EXPECT_NE(GetWindowLongA(GetDlgItem(hwnd, ProgressWindow::kProgressId), GWL_STYLE) & PBS_SMOOTH,
              0u);
    char cancel[16];
    GetWindowTextA(GetDlgItem(hwnd, ProgressWindow::kCancelId), cancel, sizeof cancel);
    EXPECT_STREQ(cancel, "Cancel");

    // The message font writes 12-pixel characters 6 wide on 14-pixel lines: four lines of text,
    // 10 pixels below them the button ("  Cancel" widened by four edges, heightened by three),
    // the bar beside it inset by an edge, and 10-pixel margins around them all.
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const RECT text = ChildRect(ProgressWindow::kTextId);
    EXPECT_EQ(text.left, 10);
    EXPECT_EQ(text.top, 10);
    EXPECT_EQ(text.right, 400);
    EXPECT_EQ(text.bottom, 10 + 4 * 14);
    const RECT button = ChildRect(ProgressWindow::kCancelId);
    EXPECT_EQ(button.right, 400);
    EXPECT_EQ(button.right - button.left, 8 * 6 + 4 * edge);
    EXPECT_EQ(button.top, text.bottom + 10);
    EXPECT_EQ(button.bottom - button.top, 14 + 3 * edge);
    const RECT bar = ChildRect(ProgressWindow::kProgressId);
    EXPECT_EQ(bar.left, 10);
    EXPECT_EQ(bar.right, button.left - 10);
    EXPECT_EQ(bar.top, button.top + edge);
    EXPECT_EQ(bar.bottom, button.bottom - edge);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 410);
    EXPECT_EQ(client.bottom, button.bottom + 10);
}

TEST_F(ProgressWindowTest, OpensWhereItWasLeftWhenThatIsOnThePrimaryScreen) {
    const auto placedAt = [](const char* x, const char* y) {
        WritePrivateProfileStringA("Settings", "X", x, "zeruru.INI");
        WritePrivateProfileStringA("Settings", "Y", y, "zeruru.INI");
        ProgressWindow window;
        window.Create(nullptr, kCaption);
        RECT rect{};
        window.GetWindowRect(&rect);
        window.DestroyWindow();
        return POINT{rect.left, rect.top};
    };
    EXPECT_EQ(placedAt("100", "200").x, 100);
    EXPECT_EQ(placedAt("100", "200").y, 200);
    // Off the primary screen (or not stored) it opens in the middle.
    const POINT centred = placedAt("1920", "200");
    EXPECT_GT(centred.x, 600);
    EXPECT_LT(centred.x, 960);
    EXPECT_EQ(placedAt("-5", "200").x, centred.x);
    EXPECT_EQ(placedAt("", "").x, centred.x);

    // Where it was when it went is stored.
    WritePrivateProfileStringA("Settings", "X", "300", "zeruru.INI");
    WritePrivateProfileStringA("Settings", "Y", "40", "zeruru.INI");
    progress.Create(nullptr, kCaption);
    progress.SetWindowPos(nullptr, 320, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    progress.DestroyWindow();
    EXPECT_EQ(app.GetProfileInt("Settings", "X", -1), 320);
    EXPECT_EQ(app.GetProfileInt("Settings", "Y", -1), 50);
}

TEST_F(ProgressWindowTest, TheCaptionChangesOnlyWithTheWholePercentage) {
    ASSERT_TRUE(progress.Create(nullptr, kCaption));
    desktop().recorder().Watch(progress.m_hWnd);
    progress.SetRange(0, 300, 1);
    progress.SetPos(1);  // 0.33 rounds to 0
    EXPECT_EQ(Caption(), "Ardentis Zeruru Upgrade [0%]");
    progress.StepIt();  // 0.67 rounds to 1
    EXPECT_EQ(Caption(), "Ardentis Zeruru Upgrade [1%]");
    progress.StepIt();  // still 1
    EXPECT_EQ(CaptionChanges(), 2);
    EXPECT_EQ(progress.SetStep(297), 1);
    progress.StepIt();
    EXPECT_EQ(Caption(), "Ardentis Zeruru Upgrade [100%]");
    EXPECT_EQ(
        SendMessageA(GetDlgItem(progress.m_hWnd, ProgressWindow::kProgressId), PBM_GETPOS, 0, 0),
        300);

    // An empty range shows 0 wherever the position goes; a hidden window shows itself again.
    progress.SetRange(0, 0);
    progress.ShowWindow(SW_HIDE);
    progress.SetPos(5000);
    EXPECT_EQ(Caption(), "Ardentis Zeruru Upgrade [0%]");
    EXPECT_TRUE(IsWindowVisible(progress.m_hWnd));

    progress.SetText("Downloading: %s", "C:\\Temp\\asbupgrade.exe");
    char text[64];
    GetWindowTextA(GetDlgItem(progress.m_hWnd, ProgressWindow::kTextId), text, sizeof text);
    EXPECT_STREQ(text, "Downloading: C:\\Temp\\asbupgrade.exe");
    progress.SetText("%s", std::string(600, 'x').c_str());
    EXPECT_EQ(GetWindowTextLengthA(GetDlgItem(progress.m_hWnd, ProgressWindow::kTextId)), 511);
}

TEST_F(ProgressWindowTest, EscapeCancelsOnceAndThePumpThenStops) {
    ASSERT_TRUE(progress.Create(nullptr, kCaption));
    PostMessageA(progress.m_hWnd, WM_CHAR, 27, 0);
    progress.PeekAndPump(FALSE);  // Escape is only a character here
    EXPECT_FALSE(progress.Cancelled());

    PostMessageA(progress.m_hWnd, WM_CHAR, 27, 0);
    PostMessageA(progress.m_hWnd, WM_USER, 0, 0);
    progress.PeekAndPump(TRUE);
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(IsWindowVisible(progress.m_hWnd));
    // Once cancelled, pumping handles nothing: the later message waits.
    progress.PeekAndPump(TRUE);
    MSG waiting{};
    ASSERT_TRUE(PeekMessageA(&waiting, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(waiting.message, WM_USER);
}

TEST_F(ProgressWindowTest, TheCancelButtonCancelsAndAQuitMessageStaysForTheLoop) {
    ASSERT_TRUE(progress.Create(nullptr, kCaption));
    SendMessageA(GetDlgItem(progress.m_hWnd, ProgressWindow::kCancelId), BM_CLICK, 0, 0);
    EXPECT_TRUE(progress.Cancelled());

    ProgressWindow other;
    ASSERT_TRUE(other.Create(nullptr, kCaption));
    PostQuitMessage(3);
    other.PeekAndPump(TRUE);
    EXPECT_FALSE(other.Cancelled());
    MSG quit{};
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(quit.message, WM_QUIT);
    EXPECT_EQ(quit.wParam, 0u);  // posted again with code 0
}

}  // namespace
}  // namespace zr::test
