#include "lockdown/KeyboardFilterThread.h"

#include "common/ProcessWide.h"
#include "lockdown/KeyboardFilterHost.h"
#include "platform/InputDesktop.h"
#include "platform/Kernel.h"
#include "platform/User.h"

namespace zr {
namespace {

// The probe: the release of a key no keyboard has (0xE8 is unassigned), injected with a mark
// of the filter's own, so that nothing else takes it for a key of the user's.
constexpr WORD kProbeKey = 0xE8;
constexpr ULONG_PTR kProbeMark = 0x5A524B46;

// Looks without a probe after a probe went unseen by a hook that was still there.
constexpr int kQuietLooksAfterFalseAlarm = 3;

constexpr char kPutBackLine[] = "Keyboard filter installed again: the system had removed its hook";

}  // namespace

KeyboardFilterThread::KeyboardFilterThread(HOOKPROC procedure, HINSTANCE instance)
    : m_procedure(procedure), m_instance(instance) {}

bool KeyboardFilterThread::Start() {
    m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (m_ready == nullptr) {
        return false;
    }
    m_thread = CreateThread(nullptr, 0, &KeyboardFilterThread::Main, this, 0, &m_threadId);
    if (m_thread == nullptr) {
        return false;
    }
    WaitForSingleObject(m_ready, INFINITE);
    if (!m_installed) {
        Stop();  // the thread has ended on its own
    }
    return m_installed;
}

KeyboardFilterThread::~KeyboardFilterThread() {
    Stop();
    if (m_ready != nullptr) {
        CloseHandle(m_ready);
    }
}

void KeyboardFilterThread::Stop() {
    if (m_thread == nullptr) {
        return;
    }
    if (m_installed) {
        PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
    }
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
}

DWORD KeyboardFilterThread::Main(LPVOID self) {
    static_cast<KeyboardFilterThread*>(self)->Run();
    return 0;
}

void KeyboardFilterThread::Run() {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    state.hook = SetWindowsHookExA(WH_KEYBOARD_LL, m_procedure, m_instance, 0);
    m_installed = state.hook != nullptr;
    SetEvent(m_ready);
    if (!m_installed) {
        return;
    }
    const UINT_PTR timer = SetTimer(nullptr, 0, kCheckPeriodMs, nullptr);
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) {
            Check();
        }
    }
    KillTimer(nullptr, timer);
    if (state.hook != nullptr) {
        UnhookWindowsHookEx(state.hook);
        state.hook = nullptr;
    }
}

bool KeyboardFilterThread::NoteEvent(const KBDLLHOOKSTRUCT& record) {
    ++m_eventsSinceCheck;
    return record.vkCode == kProbeKey && record.dwExtraInfo == kProbeMark &&
           (record.flags & LLKHF_INJECTED) != 0;
}

void KeyboardFilterThread::Check() {
    if (SecureDesktopTakesTheKeys()) {
        // Keys let go of there never reach the hook: a Windows key the filter saw go down would
        // count as held for ever, and every key after it be swallowed. The hook hears nothing
        // meanwhile, which says nothing about it.
        KeyboardFilterState& state = ProcessWide().keyboardFilter;
        state.winKeyHeld = 0;
        state.altGrControlDown = false;
        m_eventsSinceCheck = 0;
        m_probeSent = false;
        return;
    }
    if (m_eventsSinceCheck > 0) {
        m_eventsSinceCheck = 0;
        m_probeSent = false;
        m_quietLooks = 0;
        return;
    }
    if (m_quietLooks > 0) {
        --m_quietLooks;
        return;
    }
    if (!m_probeSent) {
        SendProbe();
        m_probeSent = true;
        return;
    }
    m_probeSent = false;
    InstallAgain();
}

bool KeyboardFilterThread::SecureDesktopTakesTheKeys() {
    const HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    if (input == nullptr) {
        return true;
    }
    CloseDesktop(input);
    return false;
}

void KeyboardFilterThread::SendProbe() {
    INPUT probe{};
    probe.type = INPUT_KEYBOARD;
    probe.ki.wVk = kProbeKey;
    probe.ki.dwFlags = KEYEVENTF_KEYUP;
    probe.ki.dwExtraInfo = kProbeMark;
    SendInput(1, &probe, static_cast<int>(sizeof probe));
}

// The new hook goes in before the old one comes out, so that no key slips through between. The
// old handle is still valid when the probe only missed the hook for another reason (the system
// gives no key to a program without elevation while an elevated window is in front).
void KeyboardFilterThread::InstallAgain() {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    const HHOOK replacement = SetWindowsHookExA(WH_KEYBOARD_LL, m_procedure, m_instance, 0);
    if (replacement == nullptr) {
        return;  // tried again at the next look
    }
    const HHOOK previous = state.hook;
    state.hook = replacement;
    if (UnhookWindowsHookEx(previous)) {
        // The hook was there, only no key reached it: looking again at once would only put it
        // in and out over and over while that lasts.
        m_quietLooks = kQuietLooksAfterFalseAlarm;
    } else if (state.host != nullptr) {
        state.host->WriteLogLine(kPutBackLine);
    }
}

}  // namespace zr
