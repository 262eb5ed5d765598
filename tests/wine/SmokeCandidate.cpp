// The candidate of the smoke run: a separate Windows program that starts the browser with a
// launch link, answers its warning box, presses keys, reads the window list and the registry,
// and ends the session, checking what the session changed on the desktop and that exit gave it
// back. Usage: smoke-candidate <browser.exe> <launch link> <report file>
//
// The report has one line per check, "PASS name: detail" or "FAIL name: detail", and "NOTE"
// lines; the exit code is the number of failed checks.
//
// Key presses go through SendInput. Whether the browser's keyboard filter is in place is seen
// from a low-level keyboard hook of this program's own, installed before the browser starts:
// hooks run newest first, so a key the filter swallows never reaches it.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kPolicyKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr const char* kPolicyValue = "HideFastUserSwitching";
constexpr const char* kTitle = "Ardentis Zeruru";
constexpr DWORD kStepTimeoutMs = 60000;
// A key the filter always swallows, and that does nothing on the test desktop.
constexpr WORD kProbeKey = VK_SNAPSHOT;

volatile LONG g_probeKeysSeen = 0;

LRESULT CALLBACK ProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == WM_KEYDOWN) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (key->vkCode == kProbeKey) {
            InterlockedIncrement(&g_probeKeysSeen);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class Report {
public:
    explicit Report(const char* path) : m_file(std::fopen(path, "w")) {}
    ~Report() {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    void Check(const char* name, bool passed, const std::string& detail) {
        Line(passed ? "PASS" : "FAIL", name, detail);
        m_failures += passed ? 0 : 1;
    }
    void Note(const char* name, const std::string& detail) { Line("NOTE", name, detail); }
    int failures() const { return m_failures; }

private:
    void Line(const char* kind, const char* name, const std::string& detail) {
        if (m_file != nullptr) {
            std::fprintf(m_file, "%s %s: %s\n", kind, name, detail.c_str());
            std::fflush(m_file);
        }
    }
    std::FILE* m_file;
    int m_failures = 0;
};

// Runs this thread's messages (the probe hook is called through them) for a while.
void Pump(DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(until - now) <= 0) {
            return;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
    }
}

template <class Condition>
bool WaitFor(Condition condition, DWORD timeoutMs = kStepTimeoutMs) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Pump(50);
    }
    return true;
}

void PressKey(WORD key) {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = key;
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// True when a probe key pressed now reaches this program's hook.
bool ProbeKeyArrives() {
    const LONG before = g_probeKeysSeen;
    PressKey(kProbeKey);
    Pump(500);
    return g_probeKeysSeen != before;
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct TopLevelSearch {
    DWORD processId;
    std::string className;  // empty: any class
    std::string title;      // empty: any title
    HWND found;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<TopLevelSearch*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId || !IsWindowVisible(window)) {
        return TRUE;
    }
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    if ((search->className.empty() || ClassOf(window) == search->className) &&
        (search->title.empty() || search->title == title)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindWindowOf(DWORD processId, const std::string& className, const std::string& title) {
    TopLevelSearch search{processId, className, title, nullptr};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct VisibleCount {
    DWORD except;
    int visible;
};

BOOL CALLBACK CountVisible(HWND window, LPARAM parameter) {
    auto* count = reinterpret_cast<VisibleCount*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != count->except && processId != GetCurrentProcessId() &&
        IsWindowVisible(window)) {
        ++count->visible;
    }
    return TRUE;
}

int CountVisibleTopLevel(DWORD exceptProcess) {
    VisibleCount count{exceptProcess, 0};
    EnumWindows(CountVisible, reinterpret_cast<LPARAM>(&count));
    return count.visible;
}

bool TaskbarVisible() {
    const HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    return taskbar != nullptr && IsWindowVisible(taskbar);
}

// The policy value: -1 when absent.
long PolicyValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return -1;
    }
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG read =
        RegQueryValueExA(key, kPolicyValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long>(value) : -1;
}

// True as soon as the taskbar is seen hidden within `timeoutMs`; polled without pumping, so that
// a moment's hiding is seen.
bool WatchForHiddenTaskbar(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (!TaskbarVisible()) {
            return true;
        }
        Sleep(1);
    }
    return false;
}

std::string Text(long value) {
    return value < 0 ? std::string("absent") : std::to_string(value);
}

// Answers the box with the keyboard; a box the keys do not reach is answered by its button.
bool AnswerBox(HWND box, WORD key, int button, Report& report, const char* what) {
    SetForegroundWindow(box);
    Pump(300);
    PressKey(key);
    if (WaitFor([box] { return !IsWindow(box); }, 3000)) {
        return true;
    }
    report.Note(what, "the key did not reach the box; pressed its button instead");
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    return WaitFor([box] { return !IsWindow(box); }, 5000);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: smoke-candidate <browser.exe> <launch link> <report file>\n");
        return 100;
    }
    Report report(argv[3]);
    const HHOOK probe = SetWindowsHookExA(WH_KEYBOARD_LL, ProbeHook, GetModuleHandleA(nullptr), 0);
    report.Check("probe hook", probe != nullptr, "this program's own low-level keyboard hook");

    // Before the session.
    const long policyBefore = PolicyValue();
    const bool keyBefore = ProbeKeyArrives();
    report.Check("before: keys", keyBefore, "a probe key reaches this program's hook");
    report.Note("before: policy", Text(policyBefore));

    std::string commandLine = std::string("\"") + argv[1] + "\" " + argv[2];
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        report.Check("start", false,
                     "CreateProcess failed, error " + std::to_string(GetLastError()));
        return report.failures();
    }
    const DWORD browser = process.dwProcessId;

    // The warning box, on the desktop window, before anything is locked.
    HWND warning = nullptr;
    WaitFor([&] { return (warning = FindWindowOf(browser, "#32770", kTitle)) != nullptr; });
    report.Check("warning box", warning != nullptr, "the start-up warning asks OK or Cancel");
    // Wine's desktop shows its taskbar while a program has a window up, and shows it again
    // whenever its task buttons change: the hiding at start-up may last only a moment, so the
    // taskbar is watched from the key press on.
    const bool taskbarWithBox = TaskbarVisible();
    bool taskbarHidden = false;
    if (warning != nullptr) {
        SetForegroundWindow(warning);
        Pump(300);
        PressKey(VK_RETURN);
        taskbarHidden = WatchForHiddenTaskbar(30000);
        if (IsWindow(warning)) {
            report.Note("warning", "the key did not reach the box; pressed its button instead");
            PostMessageA(warning, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            taskbarHidden = WatchForHiddenTaskbar(30000);
        }
        report.Check("warning box answered", !IsWindow(warning), "OK by the Enter key");
    }
    if (taskbarWithBox) {
        report.Check("before: taskbar", true, "Shell_TrayWnd is visible with the warning box up");
    } else {
        report.Note("before: taskbar", "Shell_TrayWnd was not visible with the warning box up");
    }

    // The session: the lockdown in place.
    HWND frame = nullptr;
    WaitFor([&] { return (frame = FindWindowOf(browser, "AfxFrameOrView", "")) != nullptr; });
    Pump(2000);  // the first navigation, the concealment of the other windows
    if (taskbarWithBox && taskbarHidden) {
        report.Check("session: taskbar hidden", true, "Shell_TrayWnd was hidden at start-up");
    } else {
        // Wine's desktop may show its taskbar again before it is seen hidden; on Windows the
        // process watch hides it again every 100 ms, but it starts with the first page, which
        // needs a renderer (tests/wine/wine-gaps.md).
        report.Note("session: taskbar hidden", "not seen hidden (Wine's desktop shows it again)");
    }
    report.Check("session: main window", frame != nullptr, "the browser's frame is shown");
    const long policyDuring = PolicyValue();
    report.Check("session: policy", policyDuring == 1,
                 "HideFastUserSwitching is " + Text(policyDuring));
    report.Check("session: keyboard filter", !ProbeKeyArrives(),
                 "the probe key is swallowed before it reaches this program's hook");
    report.Note("session: other visible windows",
                std::to_string(CountVisibleTopLevel(browser)) + " besides the browser's");

    // The candidate ends the session: the frame is asked to close, the confirmation answered Yes.
    if (frame != nullptr) {
        PostMessageA(frame, WM_CLOSE, 0, 0);
        HWND confirmation = nullptr;
        WaitFor([&] {
            return (confirmation = FindWindowOf(browser, "#32770", "")) != nullptr ||
                   WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
        });
        if (confirmation != nullptr) {
            report.Check("exit confirmation answered",
                         AnswerBox(confirmation, 'Y', IDYES, report, "confirmation"),
                         "Yes by the Y key");
        }
    }
    const bool ended = WaitForSingleObject(process.hProcess, kStepTimeoutMs) == WAIT_OBJECT_0;
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    report.Check("session ended", ended && exitCode == 0,
                 "the browser ended with exit code " + std::to_string(exitCode));
    if (!ended) {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    // After the session: everything given back.
    Pump(500);
    report.Check("after: taskbar", TaskbarVisible(), "Shell_TrayWnd is visible again");
    const long policyAfter = PolicyValue();
    report.Check(
        "after: policy", policyAfter == policyBefore || policyAfter == 0,
        "HideFastUserSwitching is " + Text(policyAfter) + " (before: " + Text(policyBefore) + ")");
    report.Check("after: keys", ProbeKeyArrives(), "the probe key reaches this program's hook");
    if (probe != nullptr) {
        UnhookWindowsHookEx(probe);
    }
    return report.failures();
}
