// The keyboard and the mouse buttons. A key press becomes a low-level key record that goes
// through the low-level keyboard hooks (on the hook's thread, inside its message retrieval);
// unless a hook swallows it, the key message goes to the focus window's thread, or the shell
// takes it (Alt+Tab, Ctrl+Esc, the Windows key). The key state follows every key no hook
// swallowed. A click goes to the window under the point.
#pragma once

#include <array>
#include <deque>

#include "platform/Input.h"
#include "platform/User.h"

namespace zr::sim {

class Desktop;
struct SimThread;

class Keyboard {
public:
    explicit Keyboard(Desktop& desktop);

    // A key going down or up, as the user does it.
    void Key(UINT virtualKey, bool up);
    // A left (or right) click at a screen point: down and up.
    void Click(POINT screen, bool right = false);

    // Whether a key waits for a hook of this thread.
    bool HasWorkFor(const SimThread& thread) const;
    // Runs one waiting key through the hooks if it is this thread's turn; false if none.
    bool ProcessPendingFor(SimThread& thread);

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
    };

    bool IsDown(UINT virtualKey) const { return (m_state[virtualKey & 0xFF] & 0x80) != 0; }
    KBDLLHOOKSTRUCT MakeRecord(const RawKey& key) const;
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
    std::deque<RawKey> m_pending;
    std::array<BYTE, 256> m_state{};  // 0x80 down, 0x01 toggled
    bool m_windowsKeyAlone = false;   // no other key went down while the Windows key was held
    POINT m_cursor{960, 540};
};

}  // namespace zr::sim
