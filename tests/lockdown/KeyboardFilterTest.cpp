#include "lockdown/KeyboardFilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "common/ProcessWide.h"
#include "lockdown/DesktopConcealment.h"
#include "lockdown/KeyboardFilterHost.h"
#include "lockdown/LockdownTest.h"
#include "platform/Input.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ScriptedUser.h"
#include "resources/ResourceIds.h"

namespace zr::test {
namespace {

// The application as the filter sees it: settings and the focused element the test sets.
class TestHost final : public KeyboardFilterHost {
public:
    KeyboardFilterSettings ReadSettings() override { return settings; }
    FocusedElement ReadFocusedElement() override { return focus; }
    HWND MainViewWindow() override { return view; }
    HWND MainFrameWindow() override { return frame; }

    KeyboardFilterSettings settings;
    FocusedElement focus{FocusedElement::Kind::Element, "INPUT", true};
    HWND view = nullptr;
    HWND frame = nullptr;
};

struct Delivery {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    bool operator==(const Delivery&) const = default;
};
void PrintTo(const Delivery& delivery, std::ostream* out) {
    *out << "{" << delivery.hwnd << ", 0x" << std::hex << delivery.message << ", 0x"
         << delivery.wParam << std::dec << "}";
}
std::vector<Delivery>* g_deliveries = nullptr;

// Records what reaches the program's windows: key presses and commands.
LRESULT RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_deliveries != nullptr &&
        (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_COMMAND)) {
        g_deliveries->push_back({hwnd, message, wParam});
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class KeyboardFilterTest : public LockdownMachineTest {
protected:
    KeyboardFilterTest() {
        g_deliveries = &m_deliveries;
        RegisterTestClass("Recording", RecordingProcedure);
        m_host.frame = CreateWindowExA(0, "Recording", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                       0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        m_host.view = CreateWindowExA(0, "Recording", "view", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600,
                                      m_host.frame, nullptr, nullptr, nullptr);
        SetForegroundWindow(m_host.frame);
        SetFocus(m_host.view);
        Pump();
        m_deliveries.clear();
    }
    ~KeyboardFilterTest() override {
        RemoveKeyboardFilter();
        g_deliveries = nullptr;
    }

    template <typename Script>
    void Type(Script script) {
        {
            sim::BatonGuard guard(desktop().baton());
            script(desktop().user());
        }
        RunFor(50);
    }

    TestHost m_host;
    std::vector<Delivery> m_deliveries;
};

TEST_F(KeyboardFilterTest, OnlyAllowedKeysReachTheFocusWindow) {
    m_host.settings.canPrint = true;
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    Type([](sim::ScriptedUser& user) {
        user.PressKeys({VK_MENU, VK_TAB})
            .PressKeys({VK_CONTROL, VK_ESCAPE}, 1)
            .PressKey(VK_SNAPSHOT, 1)
            .PressKeys({VK_LWIN, 'D'}, 1)
            .PressKey('A', 1)
            .PressKeys({VK_CONTROL, 'P'}, 1)
            .PressKey(VK_F5, 1);
    });
    // Alt and Ctrl alone pass; Tab, Escape, Print Screen, the Windows key with its D, P and
    // F5 do not; Ctrl+P posts one print command to the view (a posted message, taken before
    // the Ctrl key's input message that still waits).
    const std::vector<Delivery> expected = {
        {m_host.view, WM_SYSKEYDOWN, VK_MENU}, {m_host.view, WM_KEYDOWN, VK_CONTROL},
        {m_host.view, WM_KEYDOWN, 'A'},        {m_host.view, WM_COMMAND, resources::ID_FILE_PRINT},
        {m_host.view, WM_KEYDOWN, VK_CONTROL},
    };
    EXPECT_EQ(m_deliveries, expected);
}

TEST_F(KeyboardFilterTest, AltF4ClosesTheFrameOnlyWhenThePageAllowsIt) {
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    Type([](sim::ScriptedUser& user) { user.PressKeys({VK_MENU, VK_F4}); });
    EXPECT_TRUE(IsWindow(m_host.frame));

    m_host.settings.canAltF4 = true;
    Type([](sim::ScriptedUser& user) { user.PressKeys({VK_MENU, VK_F4}); });
    EXPECT_FALSE(IsWindow(m_host.frame));
}

TEST_F(KeyboardFilterTest, BackspaceOnAnErrorPageWithoutActiveElementGoesBack) {
    m_host.focus = {FocusedElement::Kind::NoActiveElement, "", false};
    m_host.settings.errorBackAllowed = true;
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    Type([](sim::ScriptedUser& user) { user.PressKey(VK_BACK).PressKey('B', 1); });
    const std::vector<Delivery> expected = {
        {m_host.frame, WM_COMMAND, resources::ID_NAVIGATE_BACK}};
    EXPECT_EQ(m_deliveries, expected);
}

TEST_F(KeyboardFilterTest, TheWindowsKeyStateFollowsTheKeyAcrossEvents) {
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    Type([](sim::ScriptedUser& user) {
        user.KeyDown(VK_LWIN).PressKey(VK_RIGHT, 1).PressKey('E', 1);
    });
    EXPECT_EQ(ProcessWide().keyboardFilter.winKeyHeld, 1);
    EXPECT_TRUE(m_deliveries.empty());
    Type([](sim::ScriptedUser& user) { user.KeyUp(VK_LWIN).PressKey(VK_RIGHT, 1); });
    EXPECT_EQ(ProcessWide().keyboardFilter.winKeyHeld, 0);
    const std::vector<Delivery> expected = {{m_host.view, WM_KEYDOWN, VK_RIGHT}};
    EXPECT_EQ(m_deliveries, expected);
}

TEST_F(KeyboardFilterTest, RemovalUnhooksAndGivesTheHiddenWindowsBack) {
    const HWND editor = FindWindowA("TextEditor", nullptr);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    EXPECT_TRUE(InstallKeyboardFilter(m_host, nullptr));  // once per run: nothing changes
    EXPECT_EQ(desktop().journal().EntriesFor("SetWindowsHookExA").size(), 1u);
    HWND cover = nullptr;
    ConcealDesktop(m_host.frame, nullptr, ProcessWide().hiddenWindows, cover);
    EXPECT_FALSE(IsWindowVisible(editor));

    RemoveKeyboardFilter();
    EXPECT_EQ(ProcessWide().keyboardFilter.hook, nullptr);
    EXPECT_TRUE(IsWindowVisible(editor));
    // Windows shown normally come back active; the keys go to the program again once it is.
    Pump();
    SetForegroundWindow(m_host.frame);
    SetFocus(m_host.view);
    Type([](sim::ScriptedUser& user) { user.PressKey(VK_F5); });
    const std::vector<Delivery> expected = {{m_host.view, WM_KEYDOWN, VK_F5}};
    EXPECT_EQ(m_deliveries, expected);

    // A second removal finds no hook and gives nothing back again.
    ShowWindow(editor, SW_HIDE);
    RemoveKeyboardFilter();
    EXPECT_FALSE(IsWindowVisible(editor));
}

}  // namespace
}  // namespace zr::test
