// The keyboard and the mouse buttons. A key press becomes a low-level key record that goes
// through the low-level keyboard hooks (on the hook's thread, inside its message retrieval);
// unless a hook swallows it, the key message goes to the focus window's thread, or the shell
// takes it (Alt+Tab, Ctrl+Esc, Ctrl+Shift+Esc, the Windows key). The key state follows every
// key no hook swallowed. The system waits for each hook only for the machine's
// LowLevelHooksTimeout; then the key goes on without it. The secure attention keys
// (Ctrl+Alt+Del, Win+L) never reach a hook: the secure desktop takes them. A click goes to the
// window under the point.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/Input.h"
#include "platform/User.h"

namespace zr::sim {

class Desktop;
class KeyLayout;
struct SimThread;

class Keyboard {
public:
    explicit Keyboard(Desktop& desktop);

    // Where a key comes from: the user's keyboard, or a program's SendInput (the hooks see
    // LLKHF_INJECTED; the secure attention keys cannot be injected).
    enum class Source { User, Injected };

    // A key going down or up, as the user does it (or a program injects it).
    void Key(UINT virtualKey, bool up, Source source = Source::User, ULONG_PTR extraInfo = 0);
    // A left (or right) click at a screen point: down and up.
    void Click(POINT screen, bool right = false);

    // Whether a key waits for a hook of this thread.
    bool HasWorkFor(const SimThread& thread) const;
    // Runs one waiting key through the hooks if it is this thread's turn; false if none.
    bool ProcessPendingFor(SimThread& thread);
    // When the system stops waiting for the hook the first key waits for.
    std::optional<std::int64_t> NextDeadline() const;
    // Passes over the hooks that did not answer by `now`.
    void RunDue(std::int64_t now);

    // Whether the user holds the key down (whatever the hooks did with it).
    bool PhysicallyDown(UINT virtualKey) const { return m_physical[virtualKey & 0xFF]; }
    // Back from the secure desktop: the key state is what the user holds now.
    void ResynchroniseKeyState();

    SHORT AsyncKeyState(int virtualKey) const;
    // The calling thread's key state as of the key messages it has taken.
    SHORT KeyState(int virtualKey) const;
    // A thread took a key message from its queue: its key state follows.
    void NoteTaken(SimThread& thread, const MSG& msg);
    UINT MapVirtualKey(UINT code, UINT mapType) const;
    // TranslateMessage: WM_CHAR / WM_SYSCHAR from a key-down message.
    bool Translate(const MSG& msg);

    POINT CursorPosition() const { return m_cursor; }

private:
    struct RawKey {
        UINT virtualKey;  // left/right specific, as low-level hooks see it
        bool up;
        UINT scanCode;  // 0: the layout's
    };
    // A key on its way through the hook chain. The system offers it to one hook at a time and
    // waits for that hook until the deadline.
    struct PendingKey {
        RawKey key;
        bool injected = false;
        ULONG_PTR extraInfo = 0;
        HHOOK hook = nullptr;  // the hook it waits for; null until offered
        std::optional<std::int64_t> deadline;
        bool inCall = false;  // the hook's thread has taken it
    };

    bool IsDown(UINT virtualKey) const { return (m_state[virtualKey & 0xFF] & 0x80) != 0; }
    const KeyLayout& Layout() const;
    // One key event into the system: taken by the secure desktop, routed, or queued for the
    // hooks.
    void Enter(const RawKey& key, Source source, ULONG_PTR extraInfo);
    // Offers the first key to the first hook that may see it, or routes it when none may.
    void OfferFront();
    // The first hook of the chain that sees keys now (none while an elevated window of another
    // process has the foreground and the program runs without elevation).
    HHOOK FirstHook() const;
    // The user's own keys the system takes before any hook: Ctrl+Alt+Del and Win+L.
    bool TakenBySystem(const RawKey& key);
    KBDLLHOOKSTRUCT MakeRecord(const PendingKey& pending) const;
    UINT MessageKind(const RawKey& key) const;
    void UpdateState(const RawKey& key);
    static void Apply(std::array<BYTE, 256>& state, const RawKey& key);
    // After the hooks: the key message goes to the focus (or active) window.
    void Route(const RawKey& key);
    // The shell's own shortcuts; true when the shell took the key.
    bool RunShellShortcut(const RawKey& key);
    void SwitchToNextWindow();
    void OpenStartMenu();

    Desktop& m_desktop;
    std::deque<PendingKey> m_pending;
    std::uint64_t m_offers = 0;          // counts offers, so a late answer is known as late
    bool m_offering = false;             // OfferFront is routing keys
    std::array<BYTE, 256> m_state{};     // 0x80 down, 0x01 toggled
    std::array<bool, 256> m_physical{};  // what the user holds, hooks or not
    bool m_windowsKeyAlone = false;      // no other key went down while the Windows key was held
    POINT m_cursor{960, 540};
};

}  // namespace zr::sim
