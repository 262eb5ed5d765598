#include <gtest/gtest.h>

#include <vector>

#include "platform/Input.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ScriptedUser.h"
#include "support/DesktopTest.h"
#include "support/MessageSequence.h"

namespace zr::test {
namespace {

using KeyboardTest = DesktopTest;

struct HookLog {
    std::vector<std::pair<char, DWORD>> calls;  // which hook, which key
    HHOOK first = nullptr;
    HHOOK second = nullptr;
    bool swallowTab = false;
    bool unhookSecondWhileCalled = false;
};
HookLog* g_log = nullptr;

LRESULT FirstHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    g_log->calls.push_back({'1', key->vkCode});
    return CallNextHookEx(g_log->first, code, wParam, lParam);
}

LRESULT SecondHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    g_log->calls.push_back({'2', key->vkCode});
    if (g_log->unhookSecondWhileCalled) {
        UnhookWindowsHookEx(g_log->second);  // only marks the entry: the chain goes on
    }
    if (g_log->swallowTab && key->vkCode == VK_TAB) {
        return 1;
    }
    return CallNextHookEx(g_log->second, code, wParam, lParam);
}

// Alt+Tab through two hooks: the newest is called first, the second swallows the Tab, and the
// focus window sees only Alt (as system keys).
constexpr ExpectedMessage kAltTabSwallowed[] = {
    {WM_SYSKEYDOWN, hook | wparam, VK_LMENU},  {WM_SYSKEYDOWN, hook | wparam, VK_LMENU},
    {WM_SYSKEYDOWN, hook | wparam, VK_TAB},    {WM_SYSKEYDOWN, hook | wparam, VK_TAB},
    {WM_SYSKEYUP, hook | wparam, VK_TAB},      {WM_SYSKEYUP, hook | wparam, VK_TAB},
    {WM_SYSKEYUP, hook | wparam, VK_LMENU},    {WM_SYSKEYUP, hook | wparam, VK_LMENU},
    {WM_SYSKEYDOWN, posted | wparam, VK_MENU}, {WM_SYSKEYUP, posted | wparam, VK_MENU},
};

TEST_F(KeyboardTest, TheHookChainRunsNewestFirstAndCanSwallow) {
    HookLog log;
    g_log = &log;
    const HWND window = CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    log.second = SetWindowsHookExA(WH_KEYBOARD_LL, SecondHook, nullptr, 0);
    log.first = SetWindowsHookExA(WH_KEYBOARD_LL, FirstHook, nullptr, 0);
    ASSERT_NE(log.first, nullptr);
    log.swallowTab = true;
    Pump();
    Watch(window);
    WatchHooks();
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKeys({VK_MENU, VK_TAB});
    }
    RunFor(10);
    expect_sequence(kAltTabSwallowed, "Alt+Tab through two hooks");
    ASSERT_EQ(log.calls.size(), 8u);
    EXPECT_EQ(log.calls[0], (std::pair<char, DWORD>{'1', VK_LMENU}));
    EXPECT_EQ(log.calls[1], (std::pair<char, DWORD>{'2', VK_LMENU}));
    // The swallowed Tab never reached the key state: it did not even toggle.
    EXPECT_EQ(GetAsyncKeyState(VK_TAB), 0);
    EXPECT_EQ(GetKeyState(VK_TAB), 0);
    g_log = nullptr;
}

std::vector<MSG> g_keys;

LRESULT KeyRecorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
        message == WM_SYSKEYDOWN || message == WM_SYSCHAR) {
        g_keys.push_back({hwnd, message, wParam, lParam, 0, {}});
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct AltSwallowLog {
    HHOOK hook = nullptr;
    std::vector<KBDLLHOOKSTRUCT> records;  // every key the hook saw
};
AltSwallowLog* g_altLog = nullptr;

LRESULT SwallowAlt(int code, WPARAM wParam, LPARAM lParam) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    g_altLog->records.push_back(*key);
    if (key->vkCode == VK_LMENU || key->vkCode == VK_RMENU) {
        return 1;
    }
    return CallNextHookEx(g_altLog->hook, code, wParam, lParam);
}

TEST_F(KeyboardTest, AKeyAHookSwallowedIsNotHeldInTheKeyState) {
    AltSwallowLog log;
    g_altLog = &log;
    g_keys.clear();
    RegisterTestClass("Keys", KeyRecorder);
    const HWND window = CreateWindowExA(0, "Keys", "keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                        300, 200, nullptr, nullptr, nullptr, nullptr);
    SetFocus(window);
    log.hook = SetWindowsHookExA(WH_KEYBOARD_LL, SwallowAlt, nullptr, 0);
    ASSERT_NE(log.hook, nullptr);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().KeyDown(VK_MENU).KeyDown('X', 5);
    }
    RunFor(10);
    // Alt is held on the keyboard, but the hook swallowed it: nobody sees it down.
    EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LMENU), 0);
    EXPECT_EQ(GetKeyState(VK_MENU), 0);
    // X passed: it is down, and came as a plain key without Alt.
    EXPECT_NE(GetAsyncKeyState('X') & 0x8000, 0);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[1].flags & LLKHF_ALTDOWN, 0u);
    ASSERT_EQ(g_keys.size(), 2u);  // X's key-down and its character
    EXPECT_EQ(g_keys[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(g_keys[1].message, static_cast<UINT>(WM_CHAR));
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().KeyUp('X').KeyUp(VK_MENU);
    }
    RunFor(10);
    EXPECT_EQ(GetAsyncKeyState('X') & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
    UnhookWindowsHookEx(log.hook);
    g_altLog = nullptr;
}

TEST_F(KeyboardTest, UnhookingDuringACallOnlyMarksTheEntry) {
    HookLog log;
    g_log = &log;
    CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    log.second = SetWindowsHookExA(WH_KEYBOARD_LL, SecondHook, nullptr, 0);
    log.first = SetWindowsHookExA(WH_KEYBOARD_LL, FirstHook, nullptr, 0);
    log.unhookSecondWhileCalled = true;
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKey('A').PressKey('B', 10);
    }
    RunFor(50);
    // 'A' down and up reach both hooks; then the second is gone.
    std::vector<std::pair<char, DWORD>> expected = {
        {'1', 'A'}, {'2', 'A'}, {'1', 'A'}, {'1', 'B'}, {'1', 'B'}};
    EXPECT_EQ(log.calls, expected);
    EXPECT_FALSE(UnhookWindowsHookEx(log.second));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
    EXPECT_EQ(desktop().journal().EntriesFor("UnhookWindowsHookEx").size(), 1u);
    g_log = nullptr;
}

TEST_F(KeyboardTest, KeysReachTheFocusWindowAsMessagesAndCharacters) {
    g_keys.clear();
    RegisterTestClass("Keys", KeyRecorder);
    const HWND window = CreateWindowExA(0, "Keys", "keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                        300, 200, nullptr, nullptr, nullptr, nullptr);
    const HWND field = CreateWindowExA(0, "Keys", "field", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                                       window, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    SetFocus(field);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().TypeText("Hi!").PressKeys({VK_MENU, 'X'}, 5);
    }
    RunFor(20);
    std::string typed;
    for (const MSG& key : g_keys) {
        EXPECT_EQ(key.hwnd, field);
        if (key.message == WM_CHAR) {
            typed.push_back(static_cast<char>(key.wParam));
        }
    }
    EXPECT_EQ(typed, "Hi!");
    ASSERT_FALSE(g_keys.empty());
    const MSG& altX = g_keys.back();
    EXPECT_EQ(altX.message, WM_SYSCHAR);
    EXPECT_EQ(altX.wParam, static_cast<WPARAM>('x'));
    EXPECT_TRUE(HIWORD(altX.lParam) & 0x2000);  // the Alt context bit
}

TEST_F(KeyboardTest, LowLevelRecordsCarryTheWindowsFlags) {
    static std::vector<KBDLLHOOKSTRUCT> records;
    static std::vector<WPARAM> kinds;
    records.clear();
    kinds.clear();
    CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowsHookExA(
        WH_KEYBOARD_LL,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            records.push_back(*reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam));
            kinds.push_back(wParam);
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, 0);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKeys({VK_MENU, VK_LEFT}).PressKeys({VK_CONTROL, VK_MENU}, 1);
        desktop().user().PressKey(VK_F1 + 9, 1);  // F10
    }
    RunFor(10);
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[0].flags, LLKHF_ALTDOWN);                   // Alt down
    EXPECT_EQ(records[1].flags, LLKHF_ALTDOWN | LLKHF_EXTENDED);  // Left with Alt
    EXPECT_EQ(records[1].scanCode, 0x4Bu);
    EXPECT_EQ(records[2].flags, LLKHF_ALTDOWN | LLKHF_EXTENDED | LLKHF_UP);
    EXPECT_EQ(records[3].flags, LLKHF_UP);  // Alt released
    EXPECT_EQ(kinds[1], static_cast<WPARAM>(WM_SYSKEYDOWN));
    EXPECT_EQ(records[4].vkCode, static_cast<DWORD>(VK_LCONTROL));
    EXPECT_EQ(kinds[5], static_cast<WPARAM>(WM_KEYDOWN));     // Alt while Ctrl is down
    EXPECT_EQ(kinds[8], static_cast<WPARAM>(WM_SYSKEYDOWN));  // F10 alone
}

TEST_F(KeyboardTest, MapVirtualKeyUsesTheUsLayout) {
    EXPECT_EQ(MapVirtualKeyA('A', MAPVK_VK_TO_CHAR), static_cast<UINT>('A'));
    EXPECT_EQ(MapVirtualKeyA(VK_OEM_2, MAPVK_VK_TO_CHAR), static_cast<UINT>('/'));
    EXPECT_EQ(MapVirtualKeyA(VK_OEM_7, MAPVK_VK_TO_CHAR), static_cast<UINT>('\''));
    EXPECT_EQ(MapVirtualKeyA(VK_F5, MAPVK_VK_TO_CHAR), 0u);
    EXPECT_EQ(MapVirtualKeyA(VK_NUMPAD0 + 7, MAPVK_VK_TO_CHAR), static_cast<UINT>('7'));
    EXPECT_EQ(MapVirtualKeyA(VK_ESCAPE, MAPVK_VK_TO_VSC), 0x01u);
    EXPECT_EQ(MapVirtualKeyA(0x2A, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_SHIFT));
}

TEST_F(KeyboardTest, AcceleratorsSendCommandsForTheirKeys) {
    static std::vector<WPARAM> commands;
    commands.clear();
    RegisterTestClass("Commands",
                      [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                          if (message == WM_COMMAND) {
                              commands.push_back(wParam);
                          }
                          return DefWindowProcA(hwnd, message, wParam, lParam);
                      });
    const HWND window = CreateWindowExA(0, "Commands", "c", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                        300, 200, nullptr, nullptr, nullptr, nullptr);
    const ACCEL entries[] = {{FVIRTKEY | FALT, VK_F4, 57665},
                             {FVIRTKEY, VK_F5, 32769},
                             {FVIRTKEY | FCONTROL, 'P', 57607}};
    const HACCEL table = CreateAcceleratorTableA(entries, 3);
    ASSERT_NE(table, nullptr);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop()
            .user()
            .PressKey(VK_F5)
            .PressKeys({VK_CONTROL, 'P'}, 1)
            .PressKeys({VK_MENU, VK_F4}, 1);
        desktop().user().PressKey('P', 1);
    }
    const DWORD start = GetTickCount();
    MSG msg{};
    while (GetTickCount() - start < 10) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!TranslateAcceleratorA(window, table, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(32769, 1), MAKEWPARAM(57607, 1),
                                             MAKEWPARAM(57665, 1)}));
    EXPECT_TRUE(IsWindow(window));  // the accelerator took Alt+F4 before DefWindowProc
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

TEST_F(KeyboardTest, AltF4WithoutAnAcceleratorClosesTheWindow) {
    const HWND window = CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKeys({VK_MENU, VK_F4});
    }
    RunFor(10);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(KeyboardTest, AClickActivatesAndReachesTheWindowUnderIt) {
    static std::vector<UINT> clicks;
    clicks.clear();
    RegisterTestClass("Clicks",
                      [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                          if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
                              message == WM_NCLBUTTONDOWN) {
                              clicks.push_back(message);
                          }
                          return DefWindowProcA(hwnd, message, wParam, lParam);
                      });
    const HWND back = CreateWindowExA(0, "Clicks", "back", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                      600, 400, nullptr, nullptr, nullptr, nullptr);
    const HWND front = CreateOverlapped("front", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_EQ(GetForegroundWindow(), front);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ClickAt({550, 350});  // only `back` is there
    }
    RunFor(5);
    EXPECT_EQ(clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(GetForegroundWindow(), back);
    EnableWindow(back, FALSE);
    clicks.clear();
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ClickAt({550, 350});
    }
    RunFor(5);
    EXPECT_TRUE(clicks.empty());  // a disabled window gets nothing
}

// A click on the caption's close button is SC_CLOSE and so WM_CLOSE; elsewhere on the caption, or
// on a caption without a system menu (no close button), it closes nothing.
TEST_F(KeyboardTest, AClickOnTheCaptionsCloseButtonClosesTheWindow) {
    static std::vector<std::pair<UINT, WPARAM>> seen;
    seen.clear();
    RegisterTestClass(
        "Captioned", [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_NCLBUTTONDOWN || message == WM_SYSCOMMAND || message == WM_CLOSE) {
                // A system command's low four bits are the system's own.
                seen.emplace_back(message, message == WM_SYSCOMMAND ? wParam & 0xFFF0 : wParam);
            }
            return DefWindowProcA(hwnd, message, wParam, lParam);
        });
    auto create = [](DWORD style) {
        return CreateWindowExA(0, "Captioned", "c", style | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                               nullptr, nullptr, nullptr);
    };
    auto click = [this](POINT point) {
        {
            sim::BatonGuard guard(desktop().baton());
            desktop().user().ClickAt(point);
        }
        RunFor(5);
    };
    // The caption of a 400-pixel window at (100, 100) with a fixed frame: its close button is
    // the last SM_CXSIZE pixels before the right frame.
    const HWND noMenu = create(WS_CAPTION);
    const RECT client = [&] {
        RECT rect{};
        GetClientRect(noMenu, &rect);
        return rect;
    }();
    POINT corner{client.right, 0};
    ClientToScreen(noMenu, &corner);
    const POINT closeButton{corner.x - GetSystemMetrics(SM_CXSIZE) / 2,
                            corner.y - GetSystemMetrics(SM_CYCAPTION) / 2};
    click(closeButton);
    EXPECT_TRUE(IsWindow(noMenu));
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_NCLBUTTONDOWN, HTCAPTION}}));
    DestroyWindow(noMenu);

    seen.clear();
    const HWND closable = create(WS_CAPTION | WS_SYSMENU);
    click({closeButton.x - GetSystemMetrics(SM_CXSIZE), closeButton.y});  // left of the button
    EXPECT_TRUE(IsWindow(closable));
    click(closeButton);
    EXPECT_FALSE(IsWindow(closable));
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_NCLBUTTONDOWN, HTCAPTION},
                                                          {WM_NCLBUTTONDOWN, HTCLOSE},
                                                          {WM_SYSCOMMAND, SC_CLOSE},
                                                          {WM_CLOSE, 0}}));
}

}  // namespace
}  // namespace zr::test
