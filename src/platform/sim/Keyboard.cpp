/*
 * Simulates the system's keyboard input path, plus mouse clicks, for one desktop. Key and Enter
 * take user or injected keys. System chords are checked first, then keys queue behind low-level
 * keyboard hooks, which get one key at a time with a deadline. Route then updates the system key
 * state, runs shell shortcuts and posts a key message to the foreground thread. A thread's own key
 * state changes only as it takes key messages (NoteTaken), while AsyncKeyState reads the
 * system-wide state. Translate turns key-down messages into character messages through the
 * configured layout, including dead keys.
 */
#include "platform/sim/Keyboard.h"

#include <string>
#include "platform/sim/CaseFolding.h"

#include "platform/sim/Activation.h"
#include "platform/sim/ClassRegistry.h"
#include "platform/sim/DefaultWindowProc.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/Hooks.h"
#include "platform/sim/Integrity.h"
#include "platform/sim/KeyLayout.h"
#include "platform/sim/Messages.h"
#include "platform/sim/SecureDesktop.h"
#include "platform/sim/Threads.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

// True for VK_MENU and for any key that GenericVirtualKey folds into it, so both left and right
// Alt count.
bool IsAltKey(UINT virtualKey) {
    return GenericVirtualKey(virtualKey) == VK_MENU;
}

bool IsWindowsKey(UINT virtualKey) {
    return virtualKey == VK_LWIN || virtualKey == VK_RWIN;
}

// Half-open test: the right and bottom edges are outside, so a rect from 0 to 100 holds x = 99 but
// not x = 100.
bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

}  // namespace

Keyboard::Keyboard(Desktop& desktop) : m_desktop(desktop) {}

void Keyboard::Key(UINT virtualKey, bool up, Source source, ULONG_PTR extraInfo) {
    // A generic modifier becomes its left-hand key, and the code is masked to 0..255 so it can
    // index the 256-entry state arrays.
    const RawKey key{PhysicalVirtualKey(virtualKey) & 0xFF, up, 0};
    // Only user keys get the extra left Ctrl, and not while the secure desktop is up. It is
    // entered before the right Alt on both press and release, so state and hooks see Ctrl then Alt
    // each time.
    if (source == Source::User && key.virtualKey == VK_RMENU && Layout().HasAltGr() &&
        !m_desktop.secureDesktop().Shown()) {
        // AltGr: the system adds a left Ctrl (marked with its own scan code) before the right
        // Alt goes down and before it comes up.
        Enter({VK_LCONTROL, up, kAltGrControlScanCode}, Source::User, 0);
    }
    Enter(key, source, extraInfo);
}

void Keyboard::Enter(const RawKey& key, Source source, ULONG_PTR extraInfo) {
    const bool up = key.up;
    if (source == Source::User) {
        // The check runs before m_physical records this key, so only the chord's other keys count
        // as held. The physical record is still updated for a taken key, which keeps
        // ResynchroniseKeyState accurate.
        const bool taken = TakenBySystem(key);
        m_physical[key.virtualKey] = !up;
        if (taken) {
            return;
        }
    }
    // Routing at once is allowed only when no hook listens and nothing is queued; otherwise the
    // key waits behind earlier ones so keys keep their order.
    if (FirstHook() == nullptr && m_pending.empty()) {
        Route(key);
        return;
    }
    PendingKey pending;
    pending.key = key;
    pending.injected = source == Source::Injected;
    pending.extraInfo = extraInfo;
    m_pending.push_back(pending);
    // When the queue already held keys, its front is waiting on a hook and this key waits behind
    // it; only a key entering an empty queue starts an offer.
    if (m_pending.size() == 1) {
        OfferFront();
    }
}

// While the secure desktop is shown, every user key, down and up, goes to it and nowhere else.
// Releases never start a chord. Ctrl+Alt+Delete accepts either Ctrl and either Alt, and the
// Windows-key chord is Win+L.
bool Keyboard::TakenBySystem(const RawKey& key) {
    SecureDesktop& secure = m_desktop.secureDesktop();
    if (secure.Shown()) {
        secure.TakeKey(key.virtualKey, key.up);
        return true;
    }
    if (key.up) {
        return false;
    }
    const bool control = PhysicallyDown(VK_LCONTROL) || PhysicallyDown(VK_RCONTROL);
    const bool alt = PhysicallyDown(VK_LMENU) || PhysicallyDown(VK_RMENU);
    const bool windows = PhysicallyDown(VK_LWIN) || PhysicallyDown(VK_RWIN);
    if (key.virtualKey == VK_DELETE && control && alt) {
        secure.Show(SecureDesktop::Screen::Options);
        return true;
    }
    if (key.virtualKey == 'L' && windows) {
        secure.Show(SecureDesktop::Screen::Locked);
        return true;
    }
    return false;
}

// Null in two cases: no low-level keyboard hook exists, or the foreground window is above the
// program. In both cases keys are routed without any hook seeing them.
HHOOK Keyboard::FirstHook() const {
    const HookEntry* first = m_desktop.hooks().First(WH_KEYBOARD_LL);
    if (first == nullptr) {
        return nullptr;
    }
    // A program without elevation gets no key meant for an elevated window.
    if (m_desktop.integrity().ForegroundAboveProgram()) {
        return nullptr;
    }
    return first->handle;
}

void Keyboard::OfferFront() {
    // Route can lead back here through Enter; the flag keeps a single loop draining the queue.
    if (m_offering) {
        return;  // the outer call offers what was added meanwhile
    }
    m_offering = true;
    // Keys with no hook to offer to are routed in order until one is handed to a hook. That key
    // then waits with a deadline of now plus the low-level timeout.
    while (!m_pending.empty() && m_pending.front().hook == nullptr) {
        PendingKey& front = m_pending.front();
        const HHOOK first = FirstHook();
        // Every hand-off bumps m_offers so a hook call still in progress can tell its key was
        // moved on.
        ++m_offers;
        if (first != nullptr) {
            front.hook = first;
            front.deadline = m_desktop.clock().Now() + m_desktop.hooks().LowLevelTimeoutMs();
            front.inCall = false;
            break;
        }
        const RawKey key = front.key;
        m_pending.pop_front();
        Route(key);
    }
    m_offering = false;
}

bool Keyboard::HasWorkFor(const SimThread& thread) const {
    // Only program threads run hook procedures, and only for a front key that is handed to a hook
    // and not already inside a call.
    if (m_pending.empty() || thread.kind != SimThread::Kind::Program) {
        return false;
    }
    const PendingKey& front = m_pending.front();
    if (front.hook == nullptr || front.inCall) {
        return false;
    }
    const HookEntry* entry = m_desktop.hooks().FindLive(front.hook);
    // A key whose hook went away moves on from whichever thread looks first.
    return entry == nullptr || entry->threadId == thread.id;
}

bool Keyboard::ProcessPendingFor(SimThread& thread) {
    if (!HasWorkFor(thread)) {
        return false;
    }
    PendingKey& front = m_pending.front();
    HookEntry* entry = m_desktop.hooks().FindLive(front.hook);
    if (entry == nullptr) {
        // Clearing the hook lets OfferFront hand the key to the current first hook, or route it if
        // there is none.
        front.hook = nullptr;
        OfferFront();
        return true;
    }
    KBDLLHOOKSTRUCT record = MakeRecord(front);
    const UINT kind = MessageKind(front.key);
    front.inCall = true;
    // RunDue can pass the key on while the hook runs; that bumps m_offers, and the stale answer is
    // then ignored.
    const std::uint64_t offer = m_offers;
    const LRESULT swallowed =
        m_desktop.hooks().Call(*entry, HC_ACTION, kind, reinterpret_cast<LPARAM>(&record));
    if (offer != m_offers) {
        return true;  // the system stopped waiting meanwhile: the answer comes too late
    }
    const RawKey key = m_pending.front().key;
    m_pending.pop_front();
    // Marks the end of this key's offer before the next key is offered.
    ++m_offers;
    // A swallowed key never reaches the system's key state: GetAsyncKeyState and GetKeyState
    // go on reporting it as they did before the key was pressed.
    if (swallowed == 0) {
        Route(key);
    }
    OfferFront();
    return true;
}

// Only the front key can be waiting on a hook, so its deadline is the only one; empty when nothing
// waits.
std::optional<std::int64_t> Keyboard::NextDeadline() const {
    if (m_pending.empty() || m_pending.front().hook == nullptr) {
        return std::nullopt;
    }
    return m_pending.front().deadline;
}

// Each late key goes to the next hook with a fresh deadline, or is routed when no hook is left.
// With a timeout of 300, a key offered at 1000 is due at 1300; RunDue(1300) hands it on, due again
// at 1600. The loop keeps going while later keys are also past due.
void Keyboard::RunDue(std::int64_t now) {
    Hooks& hooks = m_desktop.hooks();
    while (!m_pending.empty()) {
        PendingKey& front = m_pending.front();
        if (front.hook == nullptr || !front.deadline || now < *front.deadline) {
            return;
        }
        // The hook did not answer in time: the system passes the key to the next hook.
        const HHOOK late = front.hook;
        const HookEntry* next = hooks.NextAfter(late);
        const HHOOK nextHook = next != nullptr ? next->handle : nullptr;
        if (HookEntry* entry = hooks.FindLive(late)) {
            hooks.NoteTimeout(*entry);
        }
        ++m_offers;
        // The next hook is skipped too when the foreground is above the program, as in FirstHook.
        if (nextHook != nullptr && !m_desktop.integrity().ForegroundAboveProgram()) {
            front.hook = nextHook;
            front.deadline = now + hooks.LowLevelTimeoutMs();
            // Reset so the next hook's thread can take the key through HasWorkFor.
            front.inCall = false;
            continue;
        }
        const RawKey key = front.key;
        m_pending.pop_front();
        Route(key);
        OfferFront();
    }
}

KBDLLHOOKSTRUCT Keyboard::MakeRecord(const PendingKey& pending) const {
    const RawKey& key = pending.key;
    KBDLLHOOKSTRUCT record{};
    record.vkCode = key.virtualKey;
    // A key's own scan code, as for the left Ctrl that AltGr adds, wins over the layout's.
    record.scanCode = key.scanCode != 0 ? key.scanCode : Layout().ScanCodeFor(key.virtualKey);
    record.time = m_desktop.clock().TickCount();
    record.dwExtraInfo = pending.extraInfo;
    if (IsExtendedKey(key.virtualKey)) {
        record.flags |= LLKHF_EXTENDED;
    }
    // Hooks see a key before Route updates the state, so an Alt press is added by hand. The Alt
    // key's own release clears the flag even though VK_MENU still reads as down.
    const bool altDown = IsDown(VK_MENU) || (IsAltKey(key.virtualKey) && !key.up);
    if (altDown && !(IsAltKey(key.virtualKey) && key.up)) {
        record.flags |= LLKHF_ALTDOWN;
    }
    if (key.up) {
        record.flags |= LLKHF_UP;
    }
    if (pending.injected) {
        record.flags |= LLKHF_INJECTED;
    }
    return record;
}

UINT Keyboard::MessageKind(const RawKey& key) const {
    const bool control = IsDown(VK_CONTROL);
    const bool alt = IsDown(VK_MENU) || IsAltKey(key.virtualKey);
    // Ctrl+Alt gives plain WM_KEYDOWN, which Translate reads as AltGr. Alt alone and F10 give
    // system keys, and an Alt key always counts as Alt for itself.
    const bool system = (!control && alt) || key.virtualKey == VK_F1 + 9;  // F10
    if (key.up) {
        return system ? WM_SYSKEYUP : WM_KEYUP;
    }
    return system ? WM_SYSKEYDOWN : WM_KEYDOWN;
}

// 0x80 means down and 0x01 is the toggle. The toggle flips only on an up-to-down change, so
// repeated downs of a held key leave it alone. The generic entry follows both sides: releasing
// left Shift while right Shift is held keeps VK_SHIFT down.
void Keyboard::Apply(std::array<BYTE, 256>& state, const RawKey& key) {
    auto apply = [&state](UINT virtualKey, bool down) {
        BYTE& entry = state[virtualKey & 0xFF];
        if (down) {
            if (!(entry & 0x80)) {
                entry ^= 0x01;  // the toggle flips on every press
            }
            entry |= 0x80;
        } else {
            entry &= ~0x80;
        }
    };
    auto down = [&state](UINT virtualKey) { return (state[virtualKey] & 0x80) != 0; };
    apply(key.virtualKey, !key.up);
    const UINT generic = GenericVirtualKey(key.virtualKey);
    if (generic == VK_SHIFT) {
        apply(VK_SHIFT, down(VK_LSHIFT) || down(VK_RSHIFT));
    } else if (generic == VK_CONTROL) {
        apply(VK_CONTROL, down(VK_LCONTROL) || down(VK_RCONTROL));
    } else if (generic == VK_MENU) {
        apply(VK_MENU, down(VK_LMENU) || down(VK_RMENU));
    }
}

void Keyboard::UpdateState(const RawKey& key) {
    Apply(m_state, key);
}

// Keeps every toggle bit but takes the down bits from user keys alone. An injected key still held,
// or a key swallowed so that its press or release never reached the state, is set back to what the
// user physically holds.
void Keyboard::ResynchroniseKeyState() {
    for (std::size_t key = 0; key < m_state.size(); ++key) {
        m_state[key] = static_cast<BYTE>((m_state[key] & 0x01) | (m_physical[key] ? 0x80 : 0));
    }
}

void Keyboard::NoteTaken(SimThread& thread, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_SYSKEYDOWN &&
        msg.message != WM_SYSKEYUP) {
        return;
    }
    // The message names the generic key; its scan code and extended bit tell left from right.
    UINT virtualKey = static_cast<UINT>(msg.wParam) & 0xFF;
    const bool extended = (HIWORD(msg.lParam) & 0x0100) != 0;
    const UINT scan = HIWORD(msg.lParam) & 0xFF;
    if (virtualKey == VK_SHIFT) {
        virtualKey = scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    } else if (virtualKey == VK_CONTROL) {
        virtualKey = extended ? VK_RCONTROL : VK_LCONTROL;
    } else if (virtualKey == VK_MENU) {
        virtualKey = extended ? VK_RMENU : VK_LMENU;
    }
    // Bit 31 is the transition bit: set means the key went up.
    Apply(thread.keyState, {virtualKey, (msg.lParam & (LPARAM{1} << 31)) != 0, 0});
}

SHORT Keyboard::KeyState(int virtualKey) const {
    // Reads the calling thread's state, which changes only as that thread takes key messages.
    const BYTE state =
        m_desktop.threads().Current().keyState[static_cast<std::size_t>(virtualKey) & 0xFF];
    SHORT result = (state & 0x80) ? static_cast<SHORT>(0x8000) : SHORT{0};
    return static_cast<SHORT>(result | (state & 0x01));
}

void Keyboard::Route(const RawKey& key) {
    // Kind, previous state and Alt context are all read before UpdateState, so they describe the
    // moment before this key.
    const UINT kind = MessageKind(key);
    const bool wasDown = IsDown(key.virtualKey);
    const bool altContext = kind == WM_SYSKEYDOWN || kind == WM_SYSKEYUP
                                ? (IsDown(VK_MENU) || IsAltKey(key.virtualKey))
                                : false;
    // The system state changes even when a shortcut consumes the key or no window gets it.
    UpdateState(key);
    if (RunShellShortcut(key)) {
        return;
    }

    const HWND foreground = m_desktop.activation().Foreground();
    const Window* foregroundWindow = m_desktop.tree().Find(foreground);
    if (foregroundWindow == nullptr) {
        return;
    }
    SimThread* thread = m_desktop.threads().Find(foregroundWindow->threadId);
    if (thread == nullptr) {
        return;
    }
    HWND target = thread->focus;
    UINT message = kind;
    if (target == nullptr) {
        // Without a focus window the active window gets the key as a system key.
        target = thread->active;
        message = key.up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
    }
    if (target == nullptr) {
        return;
    }
    const UINT scan =
        (key.scanCode != 0 ? key.scanCode : Layout().ScanCodeFor(key.virtualKey)) & 0xFF;
    // Repeat count 1 in bits 0..15 and the scan code in bits 16..23. A first, non-extended press
    // with scan 0x1E gives 0x001E0001; its release sets bits 30 and 31, giving 0xC01E0001.
    DWORD lParam = 1 | (scan << 16);
    if (IsExtendedKey(key.virtualKey)) {
        lParam |= 1u << 24;
    }
    if (altContext) {
        lParam |= 1u << 29;
    }
    if (wasDown) {
        lParam |= 1u << 30;
    }
    if (key.up) {
        lParam |= 1u << 31;
    }
    const MSG msg = m_desktop.messages().MakeMessage(
        target, message, GenericVirtualKey(key.virtualKey), static_cast<LPARAM>(lParam));
    m_desktop.messages().PostInput(*thread, msg);
}

bool Keyboard::RunShellShortcut(const RawKey& key) {
    // Windows key pressed and released with no other key pressed in between opens the start menu
    // on release; any other key press clears the flag.
    if (IsWindowsKey(key.virtualKey)) {
        if (!key.up) {
            m_windowsKeyAlone = true;
        } else if (m_windowsKeyAlone) {
            m_windowsKeyAlone = false;
            OpenStartMenu();
        }
        return false;  // the focus window still sees the Windows key go down and up
    }
    if (key.up) {
        return false;
    }
    m_windowsKeyAlone = false;
    // Alt+Tab, Ctrl+Esc and Ctrl+Shift+Esc are consumed, so no window sees these presses; their
    // releases still go through.
    if (key.virtualKey == VK_TAB && IsDown(VK_MENU) && !IsDown(VK_CONTROL)) {
        SwitchToNextWindow();
        return true;
    }
    if (key.virtualKey == VK_ESCAPE && IsDown(VK_CONTROL) && !IsDown(VK_MENU)) {
        if (IsDown(VK_SHIFT)) {
            StartTaskManager(m_desktop);  // Ctrl+Shift+Esc opens it directly
        } else {
            OpenStartMenu();
        }
        return true;
    }
    return false;
}

// The task switcher brings the next application window, in z-order, to the front.
void Keyboard::SwitchToNextWindow() {
    const WindowTree& tree = m_desktop.tree();
    const HWND foreground = m_desktop.activation().Foreground();
    for (const HWND candidate : tree.TopLevelWindows()) {
        const Window* window = tree.Find(candidate);
        // The first window that passes is activated. When none passes, the foreground stays as it
        // is.
        if (candidate != foreground && tree.IsVisible(candidate) && tree.IsEnabled(candidate) &&
            (window->exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) == 0) {
            m_desktop.activation().SetForeground(candidate, false);
            return;
        }
    }
}

// The start menu belongs to the taskbar: opening it brings the taskbar to the front.
void Keyboard::OpenStartMenu() {
    const WindowTree& tree = m_desktop.tree();
    for (const HWND candidate : tree.TopLevelWindows()) {
        const Window* window = tree.Find(candidate);
        // Class names compare without case; without a taskbar window nothing happens.
        if (window->windowClass &&
            EqualsIgnoringCase(window->windowClass->name, ForeignWindows::kTaskbarClass)) {
            m_desktop.activation().SetForeground(candidate, false);
            return;
        }
    }
}

void Keyboard::Click(POINT screen, bool right) {
    m_cursor = screen;
    WindowTree& tree = m_desktop.tree();
    // Sets the cursor position first, even when no window ends up getting the click.
    HWND target = tree.WindowFromPoint(screen);
    // Static controls are transparent to clicks, as their WM_NCHITTEST says.
    while (const Window* window = tree.Find(target)) {
        if (window->windowClass && window->IsChildStyle() &&
            EqualsIgnoringCase(window->windowClass->name, "STATIC")) {
            target = window->parent;
        } else {
            break;
        }
    }
    const Window* window = tree.Find(target);
    if (window == nullptr) {
        return;
    }
    // The walk stops below the desktop window; any disabled window on the way drops the click.
    for (const Window* ancestor = window; ancestor != nullptr && !tree.IsDesktop(ancestor->handle);
         ancestor = tree.Find(ancestor->parent)) {
        if (ancestor->style & WS_DISABLED) {
            return;  // a disabled window gets no mouse input
        }
    }
    SimThread* thread = m_desktop.threads().Find(window->threadId);
    if (thread == nullptr) {
        return;
    }
    const bool client = Contains(tree.ScreenClientRect(target), screen);
    const POINT origin = tree.ClientOrigin(target);
    // Coordinates are cut to 16 bits each, so a point 5 left of the client origin gives x =
    // 0xFFFB.
    const LPARAM clientPoint =
        MAKELPARAM(static_cast<WORD>(screen.x - origin.x), static_cast<WORD>(screen.y - origin.y));
    const LPARAM screenPoint = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    const auto hit = static_cast<WPARAM>(DefaultHitTest(m_desktop, *window, screen));
    UINT down = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    UINT up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
    WPARAM downKeys = right ? MK_RBUTTON : MK_LBUTTON;
    // Outside the client area the messages carry screen coordinates, and the hit-test code
    // replaces the button flags in wParam.
    if (!client) {
        down = right ? WM_NCRBUTTONDOWN : WM_NCLBUTTONDOWN;
        up = right ? WM_NCRBUTTONDOWN + 1 : WM_NCLBUTTONUP;
        downKeys = hit;
    }
    const LPARAM point = client ? clientPoint : screenPoint;
    const Window* root = tree.Find(tree.Root(target));
    // Clicking a window of a foreign thread brings its root to the front, unless the root has
    // WS_EX_NOACTIVATE.
    if (thread->kind == SimThread::Kind::Foreign && root != nullptr &&
        (root->exStyle & WS_EX_NOACTIVATE) == 0) {
        m_desktop.activation().SetForeground(root->handle, true);
    }
    Messages& messages = m_desktop.messages();
    messages.PostInput(*thread, messages.MakeMessage(target, down, downKeys, point));
    // The up message is posted only if the target still exists after the down is posted.
    if (tree.Find(target) != nullptr) {
        messages.PostInput(*thread, messages.MakeMessage(target, up, client ? 0 : hit, point));
    }
}

// Reads the system-wide state as Route leaves it, whichever thread calls.
SHORT Keyboard::AsyncKeyState(int virtualKey) const {
    const BYTE state = m_state[static_cast<std::size_t>(virtualKey) & 0xFF];
    SHORT result = 0;
    if (state & 0x80) {
        result = static_cast<SHORT>(0x8000);
    }
    if (state & 0x01) {
        result = static_cast<SHORT>(result | 0x0001);
    }
    return result;
}

const KeyLayout& Keyboard::Layout() const {
    // Looked up by name on each call; an unknown name gives the US layout.
    return KeyLayout::Named(m_desktop.machine().facts().input.keyboardLayout);
}

// Only the three map types listed are handled; any other gives 0.
UINT Keyboard::MapVirtualKey(UINT code, UINT mapType) const {
    switch (mapType) {
        case MAPVK_VK_TO_VSC:
            return Layout().ScanCodeFor(code);
        case MAPVK_VSC_TO_VK:
            return Layout().VirtualKeyForScanCode(code);
        case MAPVK_VK_TO_CHAR:
            return Layout().CharacterCode(code);
        default:
            return 0;
    }
}

// Returns true for every key message, even when it makes no character, and false for any other
// message.
bool Keyboard::Translate(const MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            SimThread& thread = m_desktop.threads().Current();
            const auto& state = thread.keyState;
            auto down = [&state](UINT key) { return (state[key] & 0x80) != 0; };
            // Ctrl+Alt is AltGr on a layout that has it.
            const bool altGr = down(VK_CONTROL) && down(VK_MENU) && msg.message == WM_KEYDOWN;
            // Ctrl counts as a plain modifier only without Alt, so Ctrl+Alt is not read as Ctrl.
            const bool control = down(VK_CONTROL) && !down(VK_MENU);
            const KeyLayout::Character character =
                Layout().CharacterFor(static_cast<UINT>(msg.wParam), down(VK_SHIFT), control, altGr,
                                      (state[VK_CAPITAL] & 0x01) != 0);
            if (character.value == 0) {
                return true;
            }
            const bool system = msg.message == WM_SYSKEYDOWN;
            if (character.dead) {
                // The mark stays with this thread until its next character key.
                thread.deadKey = character.value;
                m_desktop.messages().PostToThread(
                    thread, msg.hwnd, system ? WM_SYSDEADCHAR : WM_DEADCHAR,
                    static_cast<unsigned char>(character.value), msg.lParam);
                return true;
            }
            std::string text(1, character.value);
            if (thread.deadKey != 0) {
                // A dead key marks the next character, or both come out as they are.
                const char composed = KeyLayout::Compose(thread.deadKey, character.value);
                // '^' then 'e' posts one character, ê. A pair that does not combine posts the mark
                // and then the character, as two messages.
                text = composed != 0 ? std::string(1, composed)
                                     : std::string{thread.deadKey, character.value};
                thread.deadKey = 0;
            }
            for (const char each : text) {
                m_desktop.messages().PostToThread(thread, msg.hwnd, system ? WM_SYSCHAR : WM_CHAR,
                                                  static_cast<unsigned char>(each), msg.lParam);
            }
            return true;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return true;
        default:
            return false;
    }
}

}  // namespace zr::sim
