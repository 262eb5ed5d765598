// Windows of other processes: the taskbars and other applications' windows the machine shows.
// They belong to a process id and to a simulated thread without a real thread; their
// behaviour runs inline on the caller's thread (DefWindowProc's by default).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/User.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/Window.h"

namespace zr::sim {

class Desktop;

struct ForeignWindowSetup {
    std::string className;
    std::string title;
    DWORD processId = 0;
    RECT rect{0, 0, 640, 480};  // the normal position
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = 0;
    bool visible = true;
    int showState = SW_SHOWNORMAL;  // SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED
    HWND owner = nullptr;
    ForeignProcedure procedure;  // null: DefWindowProc's behaviour
};

class ForeignWindows {
public:
    explicit ForeignWindows(Desktop& desktop);

    // Created on top of its band, without creation messages (the other application made it
    // long ago) and without taking the foreground.
    HWND Create(const ForeignWindowSetup& setup);
    void SetProcedure(HWND hwnd, ForeignProcedure procedure);
    // A hung window's thread answers no message (SendMessageTimeoutA times out). Also for a
    // window that stands in for another program's, made by this one (another browser's page).
    // When it answers again, the asynchronous changes queued to it meanwhile take effect.
    void SetHung(HWND hwnd, bool hung);
    // Hangs another program's window until `untilMs` of the desktop's time (for good: none).
    void Hang(HWND hwnd, std::optional<std::int64_t> untilMs);
    // An asynchronous change of a hung window's position or show state waits for it to answer.
    void Defer(HWND hwnd, std::function<void()> change);
    // Any other change waits until the window answers, the caller still taking the messages
    // sent to it. False when the window went away (or the run stopped) meanwhile.
    bool WaitUntilAnswering(HWND hwnd);
    // The process ended: its windows go without a message.
    void EndProcess(DWORD processId);
    // Makes a window the foreground without the journal noticing (setting up a machine).
    void MakeForeground(HWND hwnd);
    // Another program starts: its process runs and its window comes up on top of its band,
    // taking the foreground when `activate` holds and the window can take activation.
    HWND StartApplication(const ProcessFacts& process, ForeignWindowSetup window, bool activate);

    // The default machine: the taskbar(s), a maximised text editor, a mail client, a
    // minimised calculator and an invisible tool window.
    void CreateDefaultMachine();

    static constexpr const char* kTaskbarClass = "Shell_TrayWnd";
    static constexpr const char* kSecondaryTaskbarClass = "Shell_SecondaryTrayWnd";

private:
    Desktop& m_desktop;
};

}  // namespace zr::sim
