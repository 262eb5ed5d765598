// The scripted user: timed input (keys, combinations, text, clicks) and the answers to the
// message boxes and modal dialogs the program shows. A box nobody expected is a recorded
// failure naming its text, answered with its cancel answer so that the run goes on.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/User.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/MachineFacts.h"

namespace zr::sim {

class Desktop;

// Finds a window when a scripted click happens: a top-level window by class and/or title, and
// optionally one of its controls by id.
struct WindowFinder {
    std::string className;
    std::string title;
    int controlId = -1;
    // A click on a toolbar control lands on the button of this command (-1: the middle).
    int toolbarCommand = -1;
    // The click lands on the window's caption close button instead of its middle.
    bool closeButton = false;
};

struct BoxAnswer {
    // Command: the button's command reaches the box directly, whatever covers it on the screen
    // (for runs that check what follows an answer, not how it is given).
    enum class Kind { Key, Button, Command };
    Kind kind = Kind::Key;
    UINT key = VK_RETURN_KEY;
    int buttonId = 0;

    static constexpr UINT VK_RETURN_KEY = 0x0D;
    static BoxAnswer PressKey(UINT virtualKey) { return {Kind::Key, virtualKey, 0}; }
    static BoxAnswer ClickButton(int id) { return {Kind::Button, 0, id}; }
    static BoxAnswer Command(int id) { return {Kind::Command, 0, id}; }
};

// "A box whose text contains X (and whose caption is Y) appears: answer it after a delay."
struct BoxExpectation {
    std::string textContains;
    std::optional<std::string> caption;
    BoxAnswer answer;
    std::int64_t delayMs = 300;
};

// Every box or modal dialog shown, for the transcript.
struct ShownBox {
    std::int64_t timeMs = 0;
    std::string caption;
    std::string text;
    UINT style = 0;
    bool dialog = false;
    bool expected = false;
    INT_PTR answer = 0;
};

class ScriptedUser {
public:
    explicit ScriptedUser(Desktop& desktop);

    // Timed input. Each action comes `afterMs` after the previous scripted action (or after
    // now, when none is pending).
    ScriptedUser& PressKey(UINT virtualKey, std::int64_t afterMs = 0);
    // Presses the keys in order and releases them in reverse: {VK_MENU, VK_TAB} is Alt+Tab.
    ScriptedUser& PressKeys(std::initializer_list<UINT> combination, std::int64_t afterMs = 0);
    ScriptedUser& KeyDown(UINT virtualKey, std::int64_t afterMs = 0);
    ScriptedUser& KeyUp(UINT virtualKey, std::int64_t afterMs = 0);
    // Another program asks a top-level window to close (WM_CLOSE), as the taskbar's Close does.
    ScriptedUser& CloseWindow(WindowFinder finder, std::int64_t afterMs = 0);
    // The user's web browser finishes saving a file (a launch file, say) with this content.
    ScriptedUser& SaveFile(std::string windowsPath, std::string content, std::int64_t afterMs = 0);
    ScriptedUser& TypeText(std::string_view text, std::int64_t afterMs = 0);
    // Types now, whatever else is scheduled (the candidate typing in a page action).
    void TypeTextNow(std::string_view text);
    ScriptedUser& Click(const WindowFinder& finder, std::int64_t afterMs = 0);
    ScriptedUser& ClickAt(POINT screen, std::int64_t afterMs = 0);
    // Anything else the user does (in a page, say). It runs inside the desktop's scheduling,
    // on whichever thread moved the clock on, holding the baton: an action that must run on a
    // program's thread posts its work there.
    ScriptedUser& Act(std::function<void()> action, std::int64_t afterMs = 0);
    // The user starts an application (the task manager, say): its process runs and its window
    // comes up in front, as the shell brings a new application's window. The window's process
    // id is the new process's.
    // With `activate` false the window comes up without taking the foreground (a notification,
    // an overlay); a window with WS_EX_NOACTIVATE never takes it.
    ScriptedUser& StartApplication(const ProcessFacts& process, ForeignWindowSetup window,
                                   std::int64_t afterMs = 0, bool activate = true);

    // Something the machine does at `dueMs` of the desktop's time (a hung window answering
    // again), outside the order of the scripted actions.
    void At(std::int64_t dueMs, std::function<void()> action) {
        ScheduleAt(dueMs, std::move(action));
    }

    // Someone watching the screen: `observe` runs at that time, reading the desktop (and
    // changing nothing).
    ScriptedUser& Observe(std::function<void()> observe, std::int64_t afterMs = 0);

    // The top-level window (or its control) the finder names now; null when none.
    HWND Find(const WindowFinder& finder) const;

    void ExpectBox(BoxExpectation expectation);
    std::size_t PendingExpectations() const { return m_expectations.size(); }

    // Called by message boxes and modal dialogs.
    void OnBoxShown(HWND box, const std::string& caption, const std::string& text, UINT style,
                    bool dialog, int cancelId);
    void OnBoxClosed(HWND box, INT_PTR answer);
    std::vector<ShownBox> Boxes() const { return m_boxes; }

    std::optional<std::int64_t> NextDue() const;
    void RunDue(std::int64_t now);

private:
    void Schedule(std::int64_t afterMs, std::function<void()> action);
    void ScheduleAt(std::int64_t due, std::function<void()> action);
    std::function<void()> Typing(std::string text);
    void PressButton(HWND box, int id);
    // Where a click on the found window lands: its middle, its toolbar button's, or its close
    // button's.
    std::optional<POINT> ClickPoint(HWND target, const WindowFinder& finder) const;

    struct Action {
        std::int64_t due;
        std::function<void()> run;
    };

    Desktop& m_desktop;
    std::deque<Action> m_actions;  // in due order
    std::deque<BoxExpectation> m_expectations;
    std::vector<ShownBox> m_boxes;
    std::map<HWND, std::size_t> m_openBoxes;
};

}  // namespace zr::sim
