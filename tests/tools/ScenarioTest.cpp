// The scenario runner: reading scenarios (and refusing bad ones with a reason), quoting the
// command line as the shell does, and whole runs from scenario files to their transcripts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/CCommandLineInfo.h"
#include "lib/BrowserRun.h"
#include "lib/Scenario.h"
#include "lib/ScenarioRunner.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "tools/ScenarioFiles.h"

namespace zr::tools {
namespace {

// Parses the text and returns the message of the ScenarioError it throws, or "no error" when
// parsing succeeds; because "no error" contains none of the fragments the tests look for, a
// scenario that is wrongly accepted fails the check. Exceptions of any other type are not caught
// and reach the test.
std::string ErrorOf(const std::string& json) {
    try {
        ParseScenario(json);
    } catch (const ScenarioError& error) {
        return error.what();
    }
    return "no error";
}

TEST(ScenarioParser, ReadsTheMachineTheLaunchAndTheCandidate) {
    // A single scenario that sets nearly every field, so one parse checks how each JSON form maps
    // onto the Scenario structure.
    const Scenario scenario = ParseScenario(R"({
      "description": "d",
      "machine": {
        "screen": {"monitors": [{"area": [0, 0, 1280, 1024], "primary": true},
                                {"area": [-1920, 0, 0, 1080]}]},
        "startDate": "2025-12-31T23:59:30Z",
        "osVersion": {"major": 6, "minor": 1, "refusesExtendedRecord": true},
        "engine": {"svcVersion": null, "version": "9.0"},
        "session": {"remote": true, "id": 300, "user": "exam"},
        "processes": [{"id": 4800, "image": "C:\\x\\zoom.exe"}],
        "registry": [{"root": "HKCU", "key": "Software\\K", "name": "V", "dword": 7},
                     {"key": "Software\\K", "name": "W", "delete": true}],
        "files": [{"path": "C:\\a.txt", "content": "x"}],
        "windows": [{"class": "C", "title": "T", "show": "minimized", "foreground": true}],
        "missingModules": ["shdocvw.dll"],
        "program": {"missingBitmaps": [136]},
        "tempPath": null
      },
      "launch": "arsb:about",
      "user": {
        "boxes": [{"text": "warn", "button": "Cancel", "delayMs": 10},
                  {"text": "", "caption": "Error", "key": "ESCAPE"}],
        "actions": [{"afterMs": 5, "press": ["ALT", "F4"]}, {"type": "abc"},
                    {"click": {"class": "C", "control": 3}}, {"clickAt": [-5, 7]},
                    {"close": {"title": "T"}}, {"saveFile": {"path": "C:\\f", "content": "c"}},
                    {"click": {"class": "C", "control": 59392, "button": 32767}},
                    {"observe": "the splash"}]
      },
      "timeLimitMs": 1000
    })");
    EXPECT_EQ(scenario.desktop.monitors.size(), 2u);
    // The second monitor lies to the left of the primary one, so its left edge is negative
    // (-1920); the parser must keep signed coordinates.
    EXPECT_EQ(scenario.desktop.monitors[1].area.left, -1920);
    EXPECT_EQ(scenario.desktop.timeLimitMs, 1000);
    ASSERT_TRUE(scenario.startUtc.has_value());
    // The ISO date "2025-12-31T23:59:30Z" is split into calendar fields, so the year is 2025 and
    // the seconds 30.
    EXPECT_EQ(scenario.startUtc->wYear, 2025);
    EXPECT_EQ(scenario.startUtc->wSecond, 30);
    EXPECT_TRUE(scenario.facts.osVersion.refusesExtendedRecord);
    // A JSON null for svcVersion becomes an empty optional rather than an empty string.
    EXPECT_EQ(scenario.facts.engine.svcVersion, std::nullopt);
    EXPECT_EQ(scenario.facts.engine.version, "9.0");
    EXPECT_EQ(scenario.facts.session.sessionId, 300u);
    EXPECT_EQ(scenario.facts.processes.back().imagePath, "C:\\x\\zoom.exe");
    EXPECT_EQ(scenario.facts.tempPath, std::nullopt);
    EXPECT_TRUE(scenario.facts.modules.missingModules.contains("shdocvw.dll"));
    ASSERT_EQ(scenario.registry.size(), 2u);
    // The root name "HKCU" is mapped to the HKEY_CURRENT_USER handle; the second entry gives no
    // root.
    EXPECT_EQ(scenario.registry[0].root, HKEY_CURRENT_USER);
    // An entry with "delete": true carries no value, which marks the registry value for removal.
    EXPECT_EQ(scenario.registry[1].value, std::nullopt);
    // The show name "minimized" becomes the SW_SHOWMINIMIZED show command.
    EXPECT_EQ(scenario.windows[0].setup.showState, SW_SHOWMINIMIZED);
    EXPECT_TRUE(scenario.windows[0].foreground);
    EXPECT_EQ(scenario.launch, "arsb:about");
    ASSERT_EQ(scenario.boxes.size(), 2u);
    // A box answered by button name: "Cancel" becomes IDCANCEL; the second box is answered by the
    // key name "ESCAPE" instead.
    EXPECT_EQ(scenario.boxes[0].answer.buttonId, IDCANCEL);
    EXPECT_EQ(scenario.boxes[1].answer.key, static_cast<UINT>(VK_ESCAPE));
    EXPECT_TRUE(scenario.facts.program.missingBitmaps.contains(136));
    // All eight actions are kept in order: press, type, click, clickAt, close, saveFile, click
    // with button, observe; the indexes below rely on that order.
    ASSERT_EQ(scenario.actions.size(), 8u);
    // "F4" is resolved as three above VK_F1, since the function keys are numbered consecutively;
    // "ALT" becomes VK_MENU.
    EXPECT_EQ(scenario.actions[0].keys, (std::vector<UINT>{VK_MENU, VK_F1 + 3}));
    EXPECT_EQ(scenario.actions[2].window.controlId, 3);
    EXPECT_EQ(scenario.actions[3].point.x, -5);
    EXPECT_EQ(scenario.actions[5].kind, ScenarioAction::Kind::SaveFile);
    // A click without "button" leaves toolbarCommand at -1, while the later click keeps the given
    // 32767 as is.
    EXPECT_EQ(scenario.actions[2].window.toolbarCommand, -1);
    EXPECT_EQ(scenario.actions[6].window.toolbarCommand, 32767);
    EXPECT_EQ(scenario.actions[7].kind, ScenarioAction::Kind::Observe);
    EXPECT_EQ(scenario.actions[7].text, "the splash");
}

TEST(ScenarioParser, RefusesWhatItCannotRunAndSaysWhere) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each expected error is a fragment matched with find, so the parser's message may say more.
    // Most fragments begin with the path of the offending field (for example
    // machine.osVersion.major), which is how a refusal says where it applies.
    const Case cases[] = {
        {"", "not JSON"},
        {"[]", "scenario: expected an object"},
        {R"({"lanch": "x"})", "scenario: unknown field \"lanch\""},
        {R"({"launch": 5})", "scenario.launch: expected a string or null"},
        {R"({"machine": {"osVersion": {"major": -1}}})", "machine.osVersion.major: out of range"},
        {R"({"machine": {"startDate": "yesterday"}})", "machine.startDate: expected a UTC date"},
        {R"({"machine": {"screen": {"monitors": [{"area": [0, 0, 10, 10]}]}}})",
         "exactly one monitor must be primary"},
        {R"({"machine": {"registry": [{"key": "K", "string": "a", "dword": 1}]}})",
         "machine.registry[0]: a value needs"},
        {R"({"user": {"boxes": [{"text": "a"}]}})", "user.boxes[0]: answer with either"},
        {R"({"user": {"boxes": [{"text": "a", "key": "SUPER"}]}})", "unknown key \"SUPER\""},
        {R"({"user": {"actions": [{"press": "A", "type": "b"}]}})",
         "user.actions[0]: an action is one of"},
        {R"({"user": {"actions": [{"press": []}]}})", "user.actions[0].press: expected a key"},
        {R"({"user": {"actions": [{"click": {"class": "C", "id": 3}}]}})",
         "user.actions[0].click: unknown field \"id\""},
        {R"({"timeLimitMs": 18446744073709551615})", "scenario.timeLimitMs: out of range"},
        {R"({"machine": {"program": {"missingBitmaps": ["x"]}}})",
         "machine.program.missingBitmaps: expected a whole number"},
        {R"({"user": {"actions": [{"observe": 3}]}})", "user.actions[0].observe"},
    };
    for (const Case& c : cases) {
        // ErrorOf runs a second time only to build the failure message; gtest streams that message
        // only when the expectation fails.
        EXPECT_NE(ErrorOf(c.json).find(c.error), std::string::npos)
            << c.json << " -> " << ErrorOf(c.json);
    }
}

TEST(ScenarioParser, ReadsAProgramStartedDuringTheSession) {
    // Two started programs: the first gives no id and no parent, the second gives both, so the
    // test sees the defaults beside the explicit values.
    const Scenario scenario = ParseScenario(R"({"user": {"actions": [
      {"afterMs": 40, "start": {
        "process": {"image": "C:\\Windows\\System32\\Taskmgr.exe", "threads": 9},
        "window": {"class": "TaskManagerWindow", "title": "Task Manager",
                   "rect": [-900, 100, -300, 700], "show": "maximized", "topmost": true}}},
      {"start": {"process": {"id": 7000, "image": "C:\\a.exe", "parent": 12},
                 "window": {"class": "A"}}}
    ]}})");
    ASSERT_EQ(scenario.actions.size(), 2u);
    const ScenarioAction& taskManager = scenario.actions[0];
    EXPECT_EQ(taskManager.kind, ScenarioAction::Kind::Start);
    EXPECT_EQ(taskManager.afterMs, 40);
    // No id: the machine gives the next free one when the program starts.
    EXPECT_EQ(taskManager.process.processId, 0u);
    EXPECT_EQ(taskManager.process.imagePath, "C:\\Windows\\System32\\Taskmgr.exe");
    EXPECT_EQ(taskManager.process.threads, 9u);
    // Without "parent" the started process is given sim::kExplorerProcessId as its parent, as if
    // it had been started from the shell.
    EXPECT_EQ(taskManager.process.parentProcessId, sim::kExplorerProcessId);
    EXPECT_EQ(taskManager.startedWindow.className, "TaskManagerWindow");
    EXPECT_EQ(taskManager.startedWindow.rect.left, -900);
    EXPECT_EQ(taskManager.startedWindow.showState, SW_SHOWMAXIMIZED);
    // "topmost": true is stored as the WS_EX_TOPMOST bit of the window's extended style, not as a
    // separate flag.
    EXPECT_NE(taskManager.startedWindow.exStyle & WS_EX_TOPMOST, 0u);
    EXPECT_EQ(scenario.actions[1].process.processId, 7000u);
    EXPECT_EQ(scenario.actions[1].process.parentProcessId, 12u);

    // Each refused action is wrapped below as the only element of user.actions, so every path in
    // the messages begins user.actions[0].
    const std::pair<const char*, const char*> refused[] = {
        {R"({"start": {"process": {"image": "a.exe"}}})", "a start needs a \"process\" and"},
        {R"({"start": {"window": {"class": "A"}}})", "a start needs a \"process\" and"},
        {R"({"start": {"process": {"id": 8}, "window": {"class": "A"}}})",
         "user.actions[0].start.process: a process needs an \"image\""},
        {R"({"start": {"process": {"image": "a.exe"}, "window": {"title": "T"}}})",
         "user.actions[0].start.window: a window needs a \"class\""},
        {R"({"start": {"process": {"image": "a.exe"}, "window": {"class": "A", "process": 8}}})",
         "user.actions[0].start.window.process: the started process's window"},
        {R"({"start": {"process": {"image": "a.exe"}, "window": {"class": "A",
                                                               "foreground": true}}})",
         "start.window.foreground"},
        {R"({"start": {"process": {"image": "a.exe", "name": "a"}, "window": {"class": "A"}}})",
         "user.actions[0].start.process: unknown field \"name\""},
        {R"({"start": {"process": {"image": "a.exe"}, "window": {"class": "A"}, "in": 3}})",
         "user.actions[0].start: unknown field \"in\""},
        {R"({"start": [], "afterMs": 3})", "user.actions[0].start: expected an object"},
        {R"({"start": {"process": {"image": "a.exe"}, "window": {"class": "A"}}, "type": "x"})",
         "an action is one of"},
    };
    for (const auto& [action, error] : refused) {
        // For example {"start": [], "afterMs": 3} becomes {"user": {"actions": [{"start": [],
        // "afterMs": 3}]}}.
        const std::string json = std::string(R"({"user": {"actions": [)") + action + "]}}";
        EXPECT_NE(ErrorOf(json).find(error), std::string::npos) << json << " -> " << ErrorOf(json);
    }
}

TEST(ScenarioParser, NamesKeysAsTheScenarioFormatDocumentsThem) {
    // Named keys map to their VK_ constants, and single digits or upper-case letters map to their
    // own character codes.
    EXPECT_EQ(VirtualKeyNamed("RETURN"), static_cast<UINT>(VK_RETURN));
    EXPECT_EQ(VirtualKeyNamed("F1"), static_cast<UINT>(VK_F1));
    // F24 is VK_F1 + 23, the top of the accepted F1 to F24 range.
    EXPECT_EQ(VirtualKeyNamed("F24"), static_cast<UINT>(VK_F1 + 23));
    EXPECT_EQ(VirtualKeyNamed("Q"), static_cast<UINT>('Q'));
    EXPECT_EQ(VirtualKeyNamed("7"), static_cast<UINT>('7'));
    // F0 and F25 fall outside 1 to 24, F1x has trailing characters, "q" is lower case although "Q"
    // is accepted, and "ALTF4" joins two names; each must throw rather than map to some key.
    for (const char* bad : {"F0", "F25", "F1x", "q", "", "ALTF4"}) {
        EXPECT_THROW(VirtualKeyNamed(bad), ScenarioError) << bad;
    }
}

TEST(CommandLineQuoting, TheLibrarysSplitterGetsEveryArgumentBackWhole) {
    // Each argument is quoted, then split again by the framework's splitter, and must come back as
    // exactly one identical parameter. The cases cover a space, a trailing backslash, embedded
    // quotes, doubled backslashes before the end, a backslash before a quote, and the empty
    // string, which must still be one empty argument.
    for (const std::string argument :
         {"arsb:url=aHR0cA&x=1", "C:\\Users\\a b\\exam file.arsb", "ends with\\", "say \"hi\"",
          "C:\\trailing\\\\", "back\\\"quote", ""}) {
        const std::vector<std::string> parameters =
            AfxSplitCommandLine(QuoteCommandLineArgument(argument));
        ASSERT_EQ(parameters.size(), 1u) << argument;
        EXPECT_EQ(parameters[0], argument);
    }
}

// The index of the first journal entry from `from` on for `call` (any call when empty) whose
// target contains `target` and whose new value is `after` (any when empty); the size when none.
TEST(ScenarioRun, APageThatAllowsLeavingShowsExitAndAltF4AsksBeforeClosing) {
    // Runs a whole scenario file with the runner's default engine and inspects the resulting
    // transcript.
    const Transcript transcript = RunScenario(ParseScenario(ScenarioFile("full-session.json")));
    EXPECT_EQ(transcript.exitCode, 0);
    // The failure message, and so front(), is evaluated only when the expectation fails, which
    // means only when failures is not empty.
    EXPECT_TRUE(transcript.failures.empty()) << transcript.failures.front().text;
    EXPECT_TRUE(HasLine(transcript, "log: paper 2 ready"));

    // The page allowed Exit: the toolbar shows with Exit alone enabled, and stays after No.
    ASSERT_EQ(transcript.windows.size(), 3u);
    // Each of the three observations must show the same toolbar line, so the toolbar does not
    // change after the No answer.
    for (const WindowObservation& observation : transcript.windows) {
        EXPECT_THAT(
            observation.lines,
            testing::Contains(testing::HasSubstr(
                "toolbar: Back (disabled) Refresh (disabled) Print (disabled) Exit (enabled)")))
            << observation.label;
    }
    // Each Alt+F4 reached the close step: No kept the session, Yes ended it.
    ASSERT_EQ(transcript.boxes.size(), 3u);
    // boxes[0] is not checked here; the two close prompts come second and third.
    EXPECT_EQ(transcript.boxes[1].answer, IDNO);
    EXPECT_EQ(transcript.boxes[2].answer, IDYES);
    // The frame went only after the Yes.
    const std::size_t frameGone = FindEntry(transcript, 0, "DestroyWindow", "AfxFrameOrView");
    ASSERT_LT(frameGone, transcript.journal.size());
    // Times are compared rather than indexes, because box answers are kept apart from the journal.
    EXPECT_LE(transcript.boxes[2].timeMs, transcript.journal[frameGone].timeMs);
    // Characters 9 to 13 of the last log line must read "Exit ", meaning the exit line was written
    // last.
    EXPECT_EQ(transcript.logLines.back().substr(9, 5), "Exit ");
}

TEST(ScenarioRun, ASessionEndsWithTheCloseStepTheExitLineAndTheRestorationsInOrder) {
    const Transcript transcript = RunScenario(ParseScenario(ScenarioFile("session-end.json")));
    EXPECT_EQ(transcript.exitCode, 0);
    EXPECT_TRUE(transcript.failures.empty()) << transcript.failures.front().text;

    // The splash shows the launch's banner, wrapped in grey; then it is gone, and no toolbar
    // shows.
    ASSERT_EQ(transcript.windows.size(), 3u);
    const std::vector<std::string>& splash = transcript.windows[0].lines;
    ASSERT_GE(splash.size(), 4u);
    EXPECT_EQ(splash[1], "  text #6D6D6D \"Final examination - Mathematics, paper 2. Read\"");
    EXPECT_EQ(splash[3], "  text #6D6D6D \"have ninety minutes.\"");
    // Once the splash has gone, neither later observation may contain any text or toolbar line at
    // all.
    for (const WindowObservation& later : {transcript.windows[1], transcript.windows[2]}) {
        for (const std::string& line : later.lines) {
            EXPECT_EQ(line.find("text"), std::string::npos) << later.label << ": " << line;
            EXPECT_EQ(line.find("toolbar"), std::string::npos) << later.label << ": " << line;
        }
    }

    // Alt+F4 and the toolbar's Exit did nothing; the two closes asked, No and then Yes.
    ASSERT_EQ(transcript.boxes.size(), 3u);
    EXPECT_EQ(transcript.boxes[1].answer, IDNO);
    EXPECT_EQ(transcript.boxes[2].answer, IDYES);

    // The frame goes, then the exit stops the keyboard filter (its hook goes with its thread)
    // and gives back the taskbar, the policy and the hidden windows, in that order, and the log
    // ends with the exit line.
    const std::size_t frameGone = FindEntry(transcript, 0, "DestroyWindow", "AfxFrameOrView");
    // The first SetWindowPlacement on the taskbar anywhere in the journal, which is the hiding at
    // the start.
    const std::size_t taskbar = FindEntry(transcript, 0, "SetWindowPlacement", "Shell_TrayWnd");
    const std::size_t size = transcript.journal.size();
    // The first entry at or after the frame's destruction that names the taskbar, whatever the
    // call; size means none was found.
    std::size_t taskbarBack = size;
    for (std::size_t i = frameGone; i < size; ++i) {
        if (transcript.journal[i].target.find("Shell_TrayWnd") != std::string::npos) {
            taskbarBack = i;
            break;
        }
    }
    std::size_t policyBack = size;
    const std::size_t unhook = FindEntry(transcript, 0, "UnhookWindowsHookEx");
    std::size_t mailBack = size;
    // One pass from the frame's destruction keeps only the first match of each kind, because each
    // index is set only while it still holds the size sentinel.
    for (std::size_t i = frameGone; i < size; ++i) {
        const sim::JournalEntry& entry = transcript.journal[i];
        if (policyBack == size && entry.call == "RegSetValueExA") {
            policyBack = i;
        }
        if (mailBack == size && entry.target.find("Inbox - Mail") != std::string::npos &&
            entry.after == "visible") {
            mailBack = i;
        }
    }
    // Without the mail window's return the order checks below would compare against the sentinel,
    // so a missing entry stops the test here.
    ASSERT_LT(mailBack, size);
    // These checks form a chain: hide taskbar < frame gone < unhook < taskbar back < policy back <
    // mail window visible; for example, indexes 12, 40, 41, 43, 44, 47 pass, but an unhook at 39
    // fails.
    EXPECT_LT(taskbar, frameGone);
    EXPECT_LT(frameGone, unhook);
    EXPECT_LT(unhook, taskbarBack);
    EXPECT_LT(taskbarBack, policyBack);
    EXPECT_LT(policyBack, mailBack);
    ASSERT_FALSE(transcript.logLines.empty());
    EXPECT_EQ(transcript.logLines.back().substr(9, 5), "Exit ");

    // The formatted transcript must contain the windows section heading and the label given to the
    // splash observation.
    const std::string text = FormatTranscript(transcript);
    EXPECT_NE(text.find("== Windows"), std::string::npos);
    EXPECT_NE(text.find("the splash over the main window"), std::string::npos);
}

TEST(ScenarioRun, ALockedSessionKeepsTheProgramInFrontAndGivesTheDesktopBack) {
    const Transcript transcript = RunScenario(ParseScenario(ScenarioFile("lockdown-session.json")));
    EXPECT_EQ(transcript.exitCode, 0);
    EXPECT_TRUE(transcript.failures.empty()) << transcript.failures.front().text;
    ASSERT_EQ(transcript.boxes.size(), 2u);
    EXPECT_NE(transcript.boxes[1].text.find("will now close"), std::string::npos);
    EXPECT_EQ(transcript.boxes[1].answer, IDYES);
    const std::vector<sim::JournalEntry>& journal = transcript.journal;
    const std::size_t size = journal.size();

    // Alt+Tab, Ctrl+Esc and the Windows key (6.5 to 7.1 s) once the candidate has clicked back
    // into the program, the smart-card client's window still shown behind it: the shell would
    // move the foreground for each that got through.
    constexpr std::int64_t kShortcutsFromMs = 6500;
    constexpr std::int64_t kTaskManagerAtMs = 7600;
    std::string foregroundBeforeShortcuts;
    for (const sim::JournalEntry& entry : journal) {
        if (entry.target != "foreground") {
            continue;
        }
        // The journal is walked in order, so this ends up holding the last foreground value
        // recorded before 6.5 s.
        if (entry.timeMs < kShortcutsFromMs) {
            foregroundBeforeShortcuts = entry.after;
        } else {
            EXPECT_GE(entry.timeMs, kTaskManagerAtMs) << entry.before << " -> " << entry.after;
        }
    }
    EXPECT_TRUE(foregroundBeforeShortcuts.starts_with("AfxFrameOrView"))
        << foregroundBeforeShortcuts;

    // The task manager is ended within one period of the watch; the smart-card client is left
    // alone, its window neither hidden nor its process ended.
    const std::size_t taskManagerEnded =
        FindEntry(transcript, 0, "TerminateProcess", "Taskmgr.exe");
    ASSERT_LT(taskManagerEnded, size);
    // The end must fall between 7600 and 7700 ms, the start of the task manager plus 100 ms.
    EXPECT_GE(journal[taskManagerEnded].timeMs, kTaskManagerAtMs);
    EXPECT_LE(journal[taskManagerEnded].timeMs, kTaskManagerAtMs + 100);
    // A result equal to size means no matching entry, so the smart-card client is never ended and
    // its window is never hidden.
    EXPECT_EQ(FindEntry(transcript, 0, "TerminateProcess", "accomcsp.exe"), size);
    EXPECT_EQ(FindEntry(transcript, 0, "", "ActivClient Login", "hidden"), size);

    // After the frame is gone: both taskbars shown, the policy value back to 0 (it was set to
    // 1 at the start), the hook removed, and every window hidden at the start shown again.
    const std::size_t frameGone = FindEntry(transcript, 0, "DestroyWindow", "AfxFrameOrView");
    ASSERT_LT(frameGone, size);
    // Each fragment ends with a space and a quote, so it matches only where the class name is
    // followed directly by that text in the target.
    for (const char* taskbar : {"Shell_TrayWnd \"", "Shell_SecondaryTrayWnd \""}) {
        EXPECT_LT(FindEntry(transcript, 0, "SetWindowPlacement", taskbar, "hidden"), frameGone)
            << taskbar;
        // The search for the return starts at the frame's destruction, so a show before it does
        // not count.
        EXPECT_LT(FindEntry(transcript, frameGone, "SetWindowPlacement", taskbar, "visible"), size)
            << taskbar;
    }
    const std::size_t policySet =
        FindEntry(transcript, 0, "RegSetValueExA", "HideFastUserSwitching", "REG_DWORD 0x00000001");
    EXPECT_LT(policySet, frameGone);
    EXPECT_LT(FindEntry(transcript, frameGone, "RegSetValueExA", "HideFastUserSwitching",
                        "REG_DWORD 0x00000000"),
              size);
    EXPECT_LT(FindEntry(transcript, frameGone, "UnhookWindowsHookEx", "WH_KEYBOARD_LL", "removed"),
              size);
    // Each hidden window must be hidden before the frame goes and visible again after it.
    for (const char* title :
         {"\"budget 2026 - Ledger\"", "\"Untitled - Sketch Pad\"", "\"Inbox - Mail\"",
          "\"notes.txt - Text Editor\"", "\"Calculator\""}) {
        EXPECT_LT(FindEntry(transcript, 0, "SetWindowPlacement", title, "hidden"), frameGone)
            << title;
        EXPECT_LT(FindEntry(transcript, frameGone, "SetWindowPlacement", title, "visible"), size)
            << title;
        // Each keeps its own state (maximised, minimised, normal): a change of it is journaled.
        for (const sim::JournalEntry& entry : journal) {
            // Every journal entry for the window may only be hidden or visible; any other value
            // would mean its maximised, minimised or normal state was changed.
            if (entry.target.find(title) != std::string::npos) {
                EXPECT_TRUE(entry.after == "hidden" || entry.after == "visible")
                    << title << ": " << entry.before << " -> " << entry.after;
            }
        }
    }
    ASSERT_FALSE(transcript.logLines.empty());
    EXPECT_EQ(transcript.logLines.back().substr(9, 5), "Exit ");
}

TEST(ScenarioRun, EachExampleEndsAsItsDescriptionSays) {
    // One expected outcome per example file: exit code, number of boxes, one log fragment, and
    // whether the log ends with the exit line.
    struct Case {
        const char* file;
        int exitCode;
        std::size_t boxes;
        const char* logLine;  // a line the run must have written
        bool lastLineIsExit;
    };
    const Case cases[] = {
        {"startup-cancel.json", 0, 1, "Protocol launch: ", true},
        {"about.json", 0, 1, "IE version 9.11", true},
        {"refused-launch.json", 0, 1, "OS version ", true},
        {"launch-file.json", 0, 2,
         "Mime type launch: C:\\Users\\candidate\\Downloads\\maths final.arsb", true},
        {"blacklisted-application.json", 0, 2, "Process zoom.exe is blacklisted", true},
        {"virtual-machine.json", 1, 1, "Version ", false},
    };
    for (const Case& c : cases) {
        const Transcript transcript = RunScenario(ParseScenario(ScenarioFile(c.file)));
        EXPECT_EQ(transcript.exitCode, c.exitCode) << c.file;
        EXPECT_EQ(transcript.boxes.size(), c.boxes) << c.file;
        EXPECT_TRUE(transcript.failures.empty()) << c.file;
        EXPECT_TRUE(HasLine(transcript, c.logLine)) << c.file;
        ASSERT_FALSE(transcript.logLines.empty()) << c.file;
        // The test compares booleans, so it checks both that the exit line is last and that it is
        // not last where the case says so.
        EXPECT_EQ(transcript.logLines.back().substr(9, 5) == "Exit ", c.lastLineIsExit) << c.file;
    }
}

TEST(ScenarioRun, AStepForOneEngineIsLeftOutOnTheOtherWithItsPause) {
    // Three observations: one restricted to Chromium, one to the simulated engine, and one without
    // an engine, which runs on either.
    const Scenario scenario = ParseScenario(R"({
      "launch": "arsb:about",
      "user": {
        "boxes": [{"text": "Ardentis Zeruru Browser version", "key": "RETURN", "delayMs": 2000}],
        "actions": [
          {"afterMs": 500, "engine": "chromium", "observe": "on Chromium"},
          {"afterMs": 100, "engine": "sim", "observe": "on the simulated engine"},
          {"afterMs": 100, "observe": "on either"}
        ]
      }
    })");
    ASSERT_EQ(scenario.actions[0].engine, EngineKind::Chromium);
    EXPECT_EQ(scenario.actions[2].engine, std::nullopt);
    // Run explicitly on the simulated engine, so the Chromium step, and its 500 ms pause, are
    // dropped.
    const Transcript transcript = RunScenario(scenario, EngineKind::Sim);
    ASSERT_EQ(transcript.windows.size(), 2u);
    EXPECT_EQ(transcript.windows[0].label, "on the simulated engine");
    EXPECT_EQ(transcript.windows[1].label, "on either");
    // Only the 100 ms pause of the last step separates the two observations.
    EXPECT_EQ(transcript.windows[1].timeMs - transcript.windows[0].timeMs, 100);
    // The first observation comes before 500 ms, which shows the skipped step's pause was not
    // waited.
    EXPECT_LT(transcript.windows[0].timeMs, 500);

    // An engine name other than "sim" or "chromium" is refused, with the field's path in the
    // message.
    EXPECT_NE(ErrorOf(R"({"user": {"actions": [{"engine": "webkit", "observe": "x"}]}})")
                  .find("user.actions[0].engine: expected \"sim\" or \"chromium\""),
              std::string::npos);
}

TEST(ScenarioRun, TheMachineIsBuiltAsTheScenarioSays) {
    // The registry entry sets svcVersion to "10.1.2" and tempPath points into a folder the machine
    // creates, so both must show up in the run's output.
    Scenario scenario = ParseScenario(R"({
      "machine": {"registry": [{"key": "SOFTWARE\\Microsoft\\Internet Explorer",
                                "name": "svcVersion", "string": "10.1.2"}],
                  "tempPath": "D:\\Temp\\", "folders": ["D:\\Temp"]},
      "launch": "arsb:about",
      "user": {"boxes": [{"text": "Ardentis Zeruru Browser version", "key": "RETURN"}]}
    })");
    const Transcript transcript = RunScenario(scenario);
    // svcVersion "10.1.2" is logged as IE version 10.1.
    EXPECT_TRUE(HasLine(transcript, "IE version 10.1"));
    // The first box's text names a file under the scenario's temporary path, starting with ASB_.
    EXPECT_NE(transcript.boxes.at(0).text.find("D:\\Temp\\ASB_"), std::string::npos);
    // The machine's set-up is not part of the journal; only the program's changes are.
    for (const sim::JournalEntry& entry : transcript.journal) {
        EXPECT_EQ(entry.target.find("svcVersion"), std::string::npos) << entry.target;
    }
}

}  // namespace
}  // namespace zr::tools

namespace zr::tools {
namespace {

TEST(ScenarioParser, ReadsTheServerItsPagesAndThePageActions) {
    // A scenario served by the test server rather than a launch link, with one extra site page and
    // one action of each page kind.
    const Scenario scenario = ParseScenario(R"({
      "server": {"launchPath": "/a.htm", "pages": {"/a.htm": "<html></html>"}},
      "sitePages": {"http://cdn.test/x.js": "var x;"},
      "user": {"actions": [
        {"afterMs": 5, "page": {"click": "next"}},
        {"page": {"type": "42", "into": "answer"}},
        {"page": {"chooseFile": {"input": "f", "name": "a.bin", "content": "a\u0000b"}}},
        {"page": {"submit": "form"}}
      ]}
    })");
    ASSERT_TRUE(scenario.server.has_value());
    EXPECT_EQ(scenario.server->launchPath, "/a.htm");
    ASSERT_EQ(scenario.server->pages.size(), 1u);
    // Site pages are kept as ordered pairs of address and content.
    EXPECT_EQ(scenario.sitePages[0].first, "http://cdn.test/x.js");
    ASSERT_EQ(scenario.actions.size(), 4u);
    EXPECT_EQ(scenario.actions[0].kind, ScenarioAction::Kind::Page);
    EXPECT_EQ(scenario.actions[0].afterMs, 5);
    EXPECT_EQ(scenario.actions[1].page.kind, PageAction::Kind::Type);
    EXPECT_EQ(scenario.actions[1].page.target, "answer");
    EXPECT_EQ(scenario.actions[2].page.text, std::string("a\0b", 3));
    EXPECT_EQ(scenario.actions[3].page.kind, PageAction::Kind::Submit);

    // A server page path must begin with "/", a typed text needs a target element, and an unknown
    // page action is refused with the accepted kinds.
    EXPECT_NE(ErrorOf(R"({"server": {"pages": {"a.htm": "x"}}})").find("begins with /"),
              std::string::npos);
    EXPECT_NE(ErrorOf(R"({"user": {"actions": [{"page": {"type": "x"}}]}})").find("element"),
              std::string::npos);
    EXPECT_NE(
        ErrorOf(R"({"user": {"actions": [{"page": {"hover": "x"}}]}})").find("one of click, focus"),
        std::string::npos);
    // A launch link and a server launch path together are refused, since the run can start only
    // one way.
    EXPECT_NE(ErrorOf(R"({"launch": "arsb:x", "server": {"launchPath": "/a"}})").find("either"),
              std::string::npos);
}

TEST(ScenarioRun, AnExamSessionAgainstTheServerPassesItsVerification) {
    const Transcript transcript = RunScenario(ParseScenario(ScenarioFile("exam-session.json")));
    EXPECT_EQ(transcript.exitCode, 0);
    EXPECT_TRUE(transcript.failures.empty()) << transcript.failures.front().text;
    // The server sees exactly three requests; the formatted transcript is printed when the count
    // is wrong.
    ASSERT_EQ(transcript.serverRequests.size(), 3u) << FormatTranscript(transcript);
    EXPECT_EQ(transcript.serverRequests[0], "GET /start.htm: OK");
    EXPECT_EQ(transcript.serverRequests[1], "GET /question.htm?n=1: OK");
    // The file's 28 bytes, zero bytes and all, arrive as the candidate chose them.
    EXPECT_EQ(transcript.serverRequests[2], "POST /upload.htm: OK [file: answer.bin, 28 bytes]");
    EXPECT_TRUE(HasLine(transcript, "Navigating to: http://127.0.0.1:"));
    EXPECT_TRUE(HasLine(transcript, "exam page of Ardentis Zeruru version "));
    EXPECT_TRUE(HasLine(transcript, "log: start page ready"));
    EXPECT_TRUE(HasLine(transcript, "warn: question 1 shown"));
    EXPECT_TRUE(HasLine(transcript, "info: answer stored"));
    bool scriptError = false;
    for (const std::string& line : transcript.logLines) {
        scriptError = scriptError || (line.find("error: ") != std::string::npos &&
                                      line.ends_with("/question.htm?n=1 line 10"));
    }
    EXPECT_TRUE(scriptError) << FormatTranscript(transcript);
    // The server section of the formatted transcript starts with the first request line.
    EXPECT_NE(FormatTranscript(transcript).find("== Server\nGET /start.htm: OK\n"),
              std::string::npos);
}

}  // namespace
}  // namespace zr::tools
