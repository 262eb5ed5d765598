// The message-sequence recording tests use: every delivery to a watched window (and every
// low-level hook call, when asked) with its origin and normalised values, so that a test can
// compare it with a table of what Windows sends.
#pragma once

#include <map>
#include <vector>

#include "platform/User.h"

namespace zr::sim {

// Where a recorded delivery came from; a delivery can carry several.
enum MessageOrigin : unsigned {
    kSent = 0x01,               // SendMessage or a message the desktop itself sent
    kPosted = 0x02,             // dispatched from the queue
    kFromDefWindowProc = 0x04,  // delivered while DefWindowProc ran on this thread
    kFromHook = 0x08,           // a hook call (message = the hook's wParam)
    kToParent = 0x10,           // the window was watched as the parent of the scene
};

enum class WatchRole { Window, Parent };

struct RecordedMessage {
    UINT message;
    HWND hwnd;
    WPARAM wParam;
    LPARAM lParam;
    unsigned origin;
};

class MessageRecorder {
public:
    void Watch(HWND hwnd, WatchRole role = WatchRole::Window) { m_watched[hwnd] = role; }
    void Unwatch(HWND hwnd) { m_watched.erase(hwnd); }
    void WatchHooks(bool watch) { m_watchHooks = watch; }
    bool IsWatched(HWND hwnd) const { return m_watched.count(hwnd) != 0; }
    // Watches every window created from now on, from its first message.
    void WatchNewWindows(bool watch) { m_watchNewWindows = watch; }
    void OnWindowCreated(HWND hwnd) {
        if (m_watchNewWindows) {
            Watch(hwnd);
        }
    }

    // Records a delivery to a watched window. Unstable values are normalised: a position
    // change keeps its SWP flags (in wParam) and which of x, y, cx, cy are non-zero (bits 0-3
    // of lParam); pointers are dropped; registered messages and WM_GETICON are noise.
    void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned origin);
    // Records a low-level keyboard hook call: message = the key message, wParam = the virtual
    // key, lParam = the LLKHF_ flags.
    void RecordKeyboardHook(WPARAM keyMessage, DWORD virtualKey, DWORD flags);

    std::vector<RecordedMessage> Recorded() const { return m_recorded; }
    void Clear() { m_recorded.clear(); }

private:
    std::map<HWND, WatchRole> m_watched;
    bool m_watchHooks = false;
    bool m_watchNewWindows = false;
    std::vector<RecordedMessage> m_recorded;
};

}  // namespace zr::sim
