// The low-level keyboard hook chain as the keyboard filter uses it, fed by SendInput: the
// records' flags (injected, Alt down, key up, extended), the message kinds, the key-up of a
// swallowed key, the order of the chain and CallNextHookEx, the Windows key.
#include <vector>

#include "Conformance.h"
#include "platform/Input.h"

namespace zr::conformance {
namespace {

struct Seen {
    WPARAM message;
    DWORD virtualKey;
    DWORD flags;
    ULONG_PTR extraInfo;
};

// What each hook saw and whether it swallows; the hooks are plain functions, so their state
// lives here for the test that runs.
struct HookState {
    HHOOK handle = nullptr;
    std::vector<Seen> seen;
    std::vector<DWORD> swallowed;  // keys it swallows (down and up)
};
HookState g_newer;
HookState g_older;

LRESULT Record(HookState& state, int code, WPARAM message, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        state.seen.push_back({message, key->vkCode, key->flags, key->dwExtraInfo});
        for (const DWORD swallowed : state.swallowed) {
            if (swallowed == key->vkCode) {
                return 1;
            }
        }
    }
    return CallNextHookEx(state.handle, code, message, lParam);
}

LRESULT NewerHook(int code, WPARAM message, LPARAM lParam) {
    return Record(g_newer, code, message, lParam);
}

LRESULT OlderHook(int code, WPARAM message, LPARAM lParam) {
    return Record(g_older, code, message, lParam);
}

// The window the keys go to takes them without the default handling (Alt alone would start the
// menu's keyboard mode on Windows).
LRESULT KeyTaker(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || message == WM_SYSCOMMAND) {
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

INPUT Key(WORD virtualKey, bool up, DWORD flags = 0, ULONG_PTR extraInfo = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
    input.ki.dwExtraInfo = extraInfo;
    return input;
}

class HookChainTest : public ConformanceTest {
protected:
    HookChainTest() {
        g_newer = {};
        g_older = {};
        // The keys go to a window of the program, so that nothing reaches another one.
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = KeyTaker;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ZrKeys";
        RegisterClassExA(&windowClass);
        m_window = CreateWindowExA(0, "ZrKeys", "keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                   300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(m_window);
        Pump(20);
        g_older.handle = SetWindowsHookExA(WH_KEYBOARD_LL, OlderHook, GetModuleHandleA(nullptr), 0);
        g_newer.handle = SetWindowsHookExA(WH_KEYBOARD_LL, NewerHook, GetModuleHandleA(nullptr), 0);
    }
    ~HookChainTest() override {
        UnhookWindowsHookEx(g_newer.handle);
        UnhookWindowsHookEx(g_older.handle);
        DestroyWindow(m_window);
    }

    // Sends the keys and pumps until the newer hook has seen them all.
    void Send(std::vector<INPUT> keys) {
        const std::size_t before = g_newer.seen.size();
        ASSERT_EQ(SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)),
                  keys.size());
        ASSERT_TRUE(PumpUntil([&] { return g_newer.seen.size() >= before + keys.size(); }));
    }

    HWND m_window = nullptr;
};

TEST_F(HookChainTest, InjectedKeysCarryTheirFlagsMessagesAndExtraInformation) {
    ASSERT_NE(g_newer.handle, nullptr);
    Send({Key('A', false, 0, 0x5A5A), Key('A', true, 0, 0x5A5A)});
    ASSERT_EQ(g_newer.seen.size(), 2u);
    EXPECT_EQ(g_newer.seen[0].message, static_cast<WPARAM>(WM_KEYDOWN));
    EXPECT_EQ(g_newer.seen[0].virtualKey, static_cast<DWORD>('A'));
    EXPECT_EQ(g_newer.seen[0].flags, LLKHF_INJECTED);
    EXPECT_EQ(g_newer.seen[0].extraInfo, 0x5A5Au);
    EXPECT_EQ(g_newer.seen[1].message, static_cast<WPARAM>(WM_KEYUP));
    EXPECT_EQ(g_newer.seen[1].flags, LLKHF_INJECTED | LLKHF_UP);
    // The older hook is called through CallNextHookEx, after the newer one.
    ASSERT_EQ(g_older.seen.size(), 2u);
    EXPECT_EQ(g_older.seen[0].virtualKey, static_cast<DWORD>('A'));
}

TEST_F(HookChainTest, AltMakesSystemKeysAndMarksTheKeysItHolds) {
    g_newer.swallowed = {VK_TAB};  // no task switch
    Send({Key(VK_MENU, false), Key(VK_TAB, false), Key(VK_TAB, true), Key(VK_MENU, true)});
    ASSERT_EQ(g_newer.seen.size(), 4u);
    // The hooks see the left or right key, never the generic one the program sent.
    ExpectConforms(g_newer.seen[0].virtualKey == VK_LMENU && g_newer.seen[3].virtualKey == VK_LMENU,
                   "an injected VK_MENU reaches the hooks as VK_LMENU", WineGap::Known);
    EXPECT_EQ(g_newer.seen[0].message, static_cast<WPARAM>(WM_SYSKEYDOWN));
    ExpectConforms(g_newer.seen[0].flags == (LLKHF_INJECTED | LLKHF_ALTDOWN),
                   "an injected Alt going down carries LLKHF_ALTDOWN", WineGap::Known);
    EXPECT_EQ(g_newer.seen[1].virtualKey, static_cast<DWORD>(VK_TAB));
    EXPECT_EQ(g_newer.seen[1].message, static_cast<WPARAM>(WM_SYSKEYDOWN));
    ExpectConforms(g_newer.seen[1].flags == (LLKHF_INJECTED | LLKHF_ALTDOWN) &&
                       g_newer.seen[2].flags == (LLKHF_INJECTED | LLKHF_ALTDOWN | LLKHF_UP),
                   "keys pressed while an injected Alt is down carry LLKHF_ALTDOWN",
                   WineGap::Known);
    EXPECT_EQ(g_newer.seen[2].message, static_cast<WPARAM>(WM_SYSKEYUP));
    EXPECT_EQ(g_newer.seen[3].flags, LLKHF_INJECTED | LLKHF_UP);
    // Swallowed keys go no further down the chain.
    for (const Seen& seen : g_older.seen) {
        EXPECT_NE(seen.virtualKey, static_cast<DWORD>(VK_TAB));
    }
}

TEST_F(HookChainTest, ASwallowedKeyNeverReachesTheKeyStateButItsReleaseReachesTheHook) {
    g_newer.swallowed = {'B'};
    Send({Key('B', false)});
    EXPECT_EQ(GetAsyncKeyState('B') & 0x8000, 0);
    Send({Key('B', true)});
    ASSERT_EQ(g_newer.seen.size(), 2u);
    EXPECT_EQ(g_newer.seen[1].virtualKey, static_cast<DWORD>('B'));
    EXPECT_EQ(g_newer.seen[1].flags & LLKHF_UP, LLKHF_UP);
    EXPECT_TRUE(g_older.seen.empty());

    // A key no hook swallows is down in the key state until it comes up.
    g_newer.swallowed = {};
    Send({Key('C', false)});
    EXPECT_NE(GetAsyncKeyState('C') & 0x8000, 0);
    Send({Key('C', true)});
    EXPECT_EQ(GetAsyncKeyState('C') & 0x8000, 0);
}

TEST_F(HookChainTest, TheWindowsKeyIsAnExtendedKey) {
    g_newer.swallowed = {VK_LWIN};  // no start menu
    Send({Key(VK_LWIN, false, KEYEVENTF_EXTENDEDKEY), Key(VK_LWIN, true, KEYEVENTF_EXTENDEDKEY)});
    ASSERT_EQ(g_newer.seen.size(), 2u);
    EXPECT_EQ(g_newer.seen[0].virtualKey, static_cast<DWORD>(VK_LWIN));
    EXPECT_EQ(g_newer.seen[0].message, static_cast<WPARAM>(WM_KEYDOWN));
    EXPECT_EQ(g_newer.seen[0].flags, LLKHF_INJECTED | LLKHF_EXTENDED);
    EXPECT_EQ(g_newer.seen[1].flags, LLKHF_INJECTED | LLKHF_EXTENDED | LLKHF_UP);
}

TEST_F(HookChainTest, AnUnhookedHookIsCalledNoMore) {
    ASSERT_TRUE(UnhookWindowsHookEx(g_older.handle));
    EXPECT_FALSE(UnhookWindowsHookEx(g_older.handle));
    Send({Key('D', false), Key('D', true)});
    EXPECT_TRUE(g_older.seen.empty());
    g_older.handle = nullptr;
}

}  // namespace
}  // namespace zr::conformance
