/*
 * Draws one soak session from a seed and applies the parts a scenario cannot express.
 * PlanSoakSession draws its choices in a fixed order: machine, route, launch, exam pages, start-up
 * warning answer, candidate steps, exit, upgrade server, then the hook faults. Describe and
 * Outline only read the finished plan. InjectSoakFaults writes the planned registry state,
 * refusals, throwing calls and hook removal into a built desktop. Adding, removing or reordering
 * any draw changes every later choice for the same seed, so an old seed would no longer replay the
 * same session.
 */
#include "lib/SoakPlan.h"

#include <algorithm>
#include <random>

#include "framework/AfxRes.h"
#include "lib/LaunchEncoder.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/sim/Hooks.h"
#include "platform/sim/Machine.h"

namespace zr::tools {
namespace {

// kExamOrigin ends in a slash, so ExamPage(3) is the origin followed by "q3".
constexpr std::string_view kExamHost = kExamOrigin;
constexpr const char* kOtherPage = "https://other.example/page";
// Exam pages are numbered 1 to kExamPages, and each links to the next, wrapping from 4 back to 1.
constexpr int kExamPages = 4;
// Process id ranges stay apart. Starting windows use 7000 to 7003, the extra preset process uses
// 7090, and programs the candidate starts count up from 7100.
constexpr DWORD kFirstSoakProcess = 7000;

// The session's dice: every choice of the plan comes from here, in a fixed order.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_engine(seed) {}
    // A new distribution is built on each call, so the engine is the only state. The same seed
    // with the same sequence of calls gives the same answers.
    bool Chance(double probability) { return std::bernoulli_distribution(probability)(m_engine); }
    // Both bounds are inclusive: Between(0, 19) has 20 outcomes.
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(m_engine); }
    template <typename T>
    const T& Pick(const std::vector<T>& choices) {
        // choices must not be empty, because the index is drawn inclusively from 0 to size minus
        // one.
        return choices[static_cast<std::size_t>(Between(0, static_cast<int>(choices.size()) - 1))];
    }

private:
    std::mt19937_64 m_engine;
};

std::string ExamPage(int number) {
    return std::string(kExamHost) + "q" + std::to_string(number);
}

UINT Key(const char* name) {
    return VirtualKeyNamed(name);
}

void PlanMonitors(Dice& dice, sim::DesktopOptions& desktop) {
    // The chances are 0.6 for one monitor, 0.4 × 0.75 = 0.3 for two, and 0.1 for three.
    const int count = dice.Chance(0.6) ? 1 : dice.Chance(0.75) ? 2 : 3;
    // The primary monitor always sits at the origin. A second one lies to its right, or to its
    // left and 56 pixels lower. A third lies above it.
    desktop.monitors = {{{0, 0, 1920, 1080}, true}};
    if (count >= 2) {
        desktop.monitors.push_back(dice.Chance(0.5) ? sim::Monitor{{1920, 0, 3840, 1080}, false}
                                                    : sim::Monitor{{-1280, 56, 0, 1080}, false});
    }
    if (count == 3) {
        desktop.monitors.push_back({{0, -768, 1024, 0}, false});
    }
}

std::optional<sim::RegistryValue> PlanPolicyValue(Dice& dice) {
    // The 20 outcomes split as follows: 0–7 absent (40%), 8–12 DWORD 0 (25%), 13–15 DWORD 1 (15%),
    // 16 DWORD 2 (5%), 17–18 the string "1" (10%), and 19 an eight-byte binary value (5%).
    const int kind = dice.Between(0, 19);
    if (kind < 8) {
        return std::nullopt;
    }
    if (kind < 13) {
        return sim::RegistryValue::Dword(0);
    }
    if (kind < 16) {
        return sim::RegistryValue::Dword(1);
    }
    if (kind < 17) {
        return sim::RegistryValue::Dword(2);
    }
    if (kind < 19) {
        return sim::RegistryValue::String("1");
    }
    // This is the only outcome whose type is REG_BINARY rather than a DWORD or string.
    return sim::RegistryValue{REG_BINARY, {1, 0, 0, 0, 0, 0, 0, 0}};
}

// Other applications' windows at the start, each of a process of its own.
void PlanWindows(Dice& dice, SoakPlan& plan) {
    const int count = dice.Between(0, 4);
    for (int i = 0; i < count; ++i) {
        // Window i gets its own process, so at most four processes, from 7000 to 7003, are added
        // here.
        const DWORD process = kFirstSoakProcess + static_cast<DWORD>(i);
        plan.scenario.facts.processes.push_back(
            {process, 3000, "C:\\Program Files\\Soak\\app" + std::to_string(i) + ".exe", 1, 3, 0});
        ScenarioWindow window;
        window.setup.className = "SoakApp" + std::to_string(i);
        window.setup.title = "Soak window " + std::to_string(i);
        window.setup.processId = process;
        const int left = dice.Between(-200, 1600);
        const int top = dice.Between(-100, 900);
        // Width and height are added to left and top, so every rect has positive size, from 100 to
        // 900 wide and 80 to 700 high. It may still reach off the primary monitor.
        window.setup.rect = {left, top, left + dice.Between(100, 900), top + dice.Between(80, 700)};
        window.setup.exStyle = dice.Chance(0.15) ? WS_EX_TOPMOST : 0;
        window.setup.visible = dice.Chance(0.85);
        // SW_SHOWNORMAL is listed twice, giving half normal windows, a quarter maximised and a
        // quarter minimised.
        window.setup.showState = dice.Pick(
            std::vector<int>{SW_SHOWNORMAL, SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED});
        window.foreground = dice.Chance(0.3);
        // A tenth of windows hang. Half of those get a duration; the rest keep no hungForMs, which
        // Describe reports as hung for good.
        if (dice.Chance(0.1)) {
            window.hung = true;
            if (dice.Chance(0.5)) {
                window.hungForMs = dice.Between(500, 20000);
            }
        }
        plan.scenario.windows.push_back(window);
    }
}

void PlanMachine(Dice& dice, SoakPlan& plan) {
    Scenario& scenario = plan.scenario;
    sim::MachineFacts& facts = scenario.facts;
    PlanMonitors(dice, scenario.desktop);
    // Without the taskbar the desktop's default windows are also turned off.
    plan.faults.noTaskbar = dice.Chance(0.08);
    scenario.desktop.defaultWindows = !plan.faults.noTaskbar;
    // 240000 ms is four minutes.
    scenario.desktop.timeLimitMs = 240000;
    facts.standardUser = dice.Chance(0.2);
    facts.input.keyboardLayout =
        dice.Pick(std::vector<std::string>{"00000409", "00020409", "00000407"});
    if (dice.Chance(0.03)) {
        facts.cpu.hypervisorPresent = true;
        facts.cpu.hypervisorVendor = "VMwareVMware";
    }
    if (dice.Chance(0.03)) {
        facts.processes.push_back(
            {kFirstSoakProcess + 90, 3000, "C:\\Program Files\\AnyDesk\\AnyDesk.exe", 1, 12, 0});
    }
    plan.faults.offline = dice.Chance(0.15);
    facts.internet.connected = !plan.faults.offline;
    plan.faults.hookRefused = dice.Chance(0.06);
    if (plan.faults.hookRefused) {
        facts.hookFailure = ERROR_ACCESS_DENIED;
    }
    plan.faults.unwritableLog = dice.Chance(0.08);
    // This applies only when the machine has a temp path. A trailing backslash is stripped, so
    // "C:\\Temp\\" is listed as "C:\\Temp".
    if (plan.faults.unwritableLog && facts.tempPath) {
        std::string folder = *facts.tempPath;
        if (!folder.empty() && folder.back() == '\\') {
            folder.pop_back();
        }
        facts.unwritableFolders.push_back(folder);
    }
    // The policy and document mode values are only recorded here. InjectSoakFaults writes them to
    // the registry once the desktop exists.
    plan.policyBefore = PlanPolicyValue(dice);
    plan.faults.policyWriteRefused = dice.Chance(0.1);
    plan.faults.policyReadFails = dice.Chance(0.05);
    if (dice.Chance(0.3)) {
        plan.documentModeBefore = sim::RegistryValue::Dword(dice.Chance(0.6) ? 8000 : 11001);
    }
    // The windows are drawn last in the machine plan. PlanCandidate later picks from
    // scenario.windows for its Hang actions.
    PlanWindows(dice, plan);
}

// The upgrade check at exit asks a server that is not there or drops the connection.
void PlanUpgradeServer(Dice& dice, SoakPlan& plan, int droppingPort) {
    // In 70% of sessions there is no upgrade check server, and upgradeUrl stays empty.
    if (!dice.Chance(0.3)) {
        return;
    }
    // Port 1 stands for the absent server; Describe recognises it by ":1/". The dropping server is
    // used in 60% of the remaining cases, and only when its port is known.
    std::string url = "http://127.0.0.1:1/upgrade";
    if (droppingPort != 0 && dice.Chance(0.6)) {
        url = "http://127.0.0.1:" + std::to_string(droppingPort) + "/upgrade";
    }
    plan.upgradeUrl = url;
    // The same URL goes into the scenario's registry under HKEY_LOCAL_MACHINE, so the simulated
    // machine holds it from the start.
    plan.scenario.registry.push_back({HKEY_LOCAL_MACHINE,
                                      "Software\\Ardentis Computing\\Ardentis Zeruru",
                                      "Upgrade Url", sim::RegistryValue::String(url)});
}

// One statement of an exam page's script: a method of the external object, a navigation, an
// error or a long computation.
std::string RandomStatement(Dice& dice, int droppingPort) {
    // Each call of flag consumes its own draw, so two flags in one statement would differ
    // independently.
    const auto flag = [&dice] { return dice.Chance(0.5) ? "true" : "false"; };
    static const std::vector<std::string> kSetters{
        "SB_SetCanGoBackOnError", "SB_SetCanRefresh", "SB_SetCanPrint",
        "SB_SetCanHome",          "SB_SetCanAltF4",   "SB_SetCanExitWithoutPassword",
        "SB_SetCanExitOnError",   "SB_SetCanExit",    "SB_SetToolbarVisibility"};
    // There are 16 outcomes. Cases 0 and 1 both give a setter, so setters have 2/16; default
    // covers only 15.
    switch (dice.Between(0, 15)) {
        case 0:
        case 1:
            return "external." + dice.Pick(kSetters) + "(" + flag() + ");";
        case 2:
            return "var v = external.SB_GetVersion() + external.SB_GetCanExit() + "
                   "external.SB_GetCanAltF4() + external.SB_GetLogging();";
        case 3:
            return "external.SB_WriteLog('soak line " + std::to_string(dice.Between(0, 999)) +
                   "');";
        case 4:
            // The geometry can be zero in width or height, or off-screen. The options are quoted
            // inside a script string, so they must not contain a double quote.
            return "external.SB_PopUp(\"href='" + ExamPage(dice.Between(1, kExamPages)) +
                   "',left=" + std::to_string(dice.Between(-50, 1500)) +
                   ",top=" + std::to_string(dice.Between(-50, 900)) +
                   ",width=" + std::to_string(dice.Between(0, 2500)) +
                   ",height=" + std::to_string(dice.Between(0, 1500)) + "\");";
        case 5:
            return dice.Chance(0.5) ? "external.SB_ClosePopUps();"
                                    : "external.SB_PopUp(\"left=,width=%%,href='\");";
        case 6:
            return "external.SB_OpenFrame(\"width=" + std::to_string(dice.Between(5, 60)) +
                   "%,height=" + std::to_string(dice.Between(5, 100)) + "%,position=" +
                   dice.Pick(std::vector<std::string>{"left", "right", "top", "bottom", "odd"}) +
                   ",title='Notes',href='" + ExamPage(dice.Between(1, kExamPages)) + "'\");";
        case 7:
            return "external." +
                   dice.Pick(
                       std::vector<std::string>{"SB_ShowFrame", "SB_HideFrame", "SB_CloseFrame"}) +
                   "();";
        case 8:
            return "external.SB_SetSCORMResults('score=" + std::to_string(dice.Between(0, 100)) +
                   "');";
        case 9: {
            // The targets are a real exam page, another server, a missing exam page and a closed
            // port, plus the dropping server when its port is known. The exam page's number is
            // drawn before Pick.
            std::vector<std::string> targets{ExamPage(dice.Between(1, kExamPages)), kOtherPage,
                                             std::string(kExamHost) + "missing",
                                             "http://127.0.0.1:1/closed"};
            if (droppingPort != 0) {
                targets.push_back("http://127.0.0.1:" + std::to_string(droppingPort) + "/drop");
            }
            return "location.href = '" + dice.Pick(targets) + "';";
        }
        case 10:
            // Both variants raise a script error: one calls an undefined function, the other
            // throws explicitly.
            return dice.Chance(0.5) ? "noSuchFunction();" : "throw new Error('soak');";
        case 11:
            // This busy-waits 100 to 3000 ms of the simulated clock, blocking the page's script
            // meanwhile.
            return "var end = Date.now() + " + std::to_string(dice.Between(100, 3000)) +
                   "; while (Date.now() < end) {}";
        case 12:
            return "console.log('soak " + std::to_string(dice.Between(0, 99)) + "');";
        case 13:
            return "external.SB_Register();";
        case 14:
            return "document.getElementById('answer').focus();";
        default:
            return "history.back();";
    }
}

std::string ExamPageHtml(Dice& dice, int number, const std::string& route, int droppingPort) {
    std::string script;
    // One page in five never registers, unless a random statement registers it later.
    if (dice.Chance(0.8)) {
        script += "external.SB_Register();\n";
    }
    // These lines make the planned way out allowed on each page. A random setter placed after
    // them, run directly or by timer, may still switch it off again.
    if (route == "toolbar" || route == "alt-f4") {
        script += "external.SB_SetCanExit(true);\n";
    }
    if (route == "alt-f4") {
        script += "external.SB_SetCanAltF4(true);\n";
    }
    const int statements = dice.Between(0, 6);
    for (int i = 0; i < statements; ++i) {
        std::string statement = RandomStatement(dice, droppingPort);
        // A navigation takes no time on the simulated engine: pages that send each other on
        // as they load would go round for ever without the clock moving. Delayed, they take
        // turns with everything else, as on a real network.
        const bool navigates =
            statement.starts_with("location") || statement.starts_with("history");
        if (navigates || dice.Chance(0.4)) {
            // Navigations are always delayed, by 200 to 8000 ms. Other statements are wrapped 40%
            // of the time, with 0 to 8000 ms.
            const int delayMs = dice.Between(navigates ? 200 : 0, 8000);
            statement.insert(0, "setTimeout(function () { ");
            statement += " }, " + std::to_string(delayMs) + ");";
        }
        script += statement;
        script += '\n';
    }
    // The next page wraps: page 4 gives 4 % 4 + 1 = 1, and page 2 gives 3.
    const std::string next = ExamPage(number % kExamPages + 1);
    // The ids answer, next, leave and quit are the targets of Page actions, of the exit routes and
    // of the focus statement.
    return "<html><head><title>Question " + std::to_string(number) +
           "</title></head><body><h1>Question " + std::to_string(number) +
           "</h1><input id=\"answer\"><a id=\"next\" href=\"" + next +
           "\">Next</a><button id=\"leave\" onclick=\"external.SB_ExitAS()\">Leave</button>"
           "<button id=\"quit\" onclick=\"external.SB_CloseAS()\">Quit</button><script>\n" +
           script + "</script></body></html>";
}

// The keys are sent together as one combination, afterMs after the previous action.
ScenarioAction Press(std::vector<UINT> keys, std::int64_t afterMs) {
    ScenarioAction action;
    action.kind = ScenarioAction::Kind::Keys;
    action.keys = std::move(keys);
    action.afterMs = afterMs;
    return action;
}

// Targets the main frame by its class name. PlanExit uses it as the fallback route and as the last
// resort.
ScenarioAction CloseMainFrame(std::int64_t afterMs) {
    ScenarioAction action;
    action.kind = ScenarioAction::Kind::Close;
    action.window.className = "AfxFrameOrView";
    action.afterMs = afterMs;
    return action;
}

// Outcomes 0–1 (20%) give a task manager window, 2 (10%) a meeting program, and 3–9 (70%) a soak
// program using processId. The first two keep process id 0.
ScenarioAction StartProgram(Dice& dice, DWORD processId) {
    ScenarioAction action;
    action.kind = ScenarioAction::Kind::Start;
    const int kind = dice.Between(0, 9);
    if (kind < 2) {
        action.process = {0, 3000, "C:\\Windows\\System32\\Taskmgr.exe",
                          1, 20,   dice.Chance(0.2) ? DWORD{1} : DWORD{0}};
        action.startedWindow.className = "TaskManagerWindow";
        action.startedWindow.title = "Task Manager";
    } else if (kind < 3) {
        action.process = {0, 3000, "C:\\Users\\candidate\\AppData\\Roaming\\Zoom\\bin\\Zoom.exe",
                          1, 30,   0};
        action.startedWindow.className = "ZPContentViewWndClass";
        action.startedWindow.title = "Zoom Meeting";
    } else {
        action.process = {processId, 3000, "C:\\Program Files\\Soak\\started.exe", 1, 2, 0};
        action.startedWindow.className = "SoakStarted";
        action.startedWindow.title = "Started " + std::to_string(processId);
        action.startedWindow.exStyle = dice.Chance(0.2) ? WS_EX_TOPMOST | WS_EX_NOACTIVATE : 0;
    }
    // Right and bottom are fixed at 1500 and 900, while left is at most 1200 and top at most 600.
    // Each started window is therefore at least 300 pixels in each direction.
    action.startedWindow.rect = {dice.Between(0, 1200), dice.Between(0, 600), 1500, 900};
    action.activate = dice.Chance(0.7);
    return action;
}

// What the candidate does before leaving: keys, typing, clicks, programs, the secure desktop.
void PlanCandidate(Dice& dice, SoakPlan& plan) {
    std::vector<ScenarioAction>& actions = plan.scenario.actions;
    static const std::vector<std::vector<const char*>> kCombinations{
        {"ALT", "TAB"},
        {"LWIN"},
        {"CONTROL", "ESCAPE"},
        {"ALT", "F4"},
        {"F5"},
        {"BACK"},
        {"SNAPSHOT"},
        {"A"},
        {"CONTROL", "N"},
        {"ALT", "ESCAPE"},
        {"RALT", "Q"},
        {"LWIN", "D"},
        {"CONTROL", "SHIFT", "ESCAPE"}};
    // The candidate takes 2 to 12 steps. Each afterMs counts from the previous action, as
    // Outline's running total shows.
    const int count = dice.Between(2, 12);
    DWORD nextProcess = kFirstSoakProcess + 100;
    for (int i = 0; i < count; ++i) {
        const std::int64_t afterMs = dice.Between(100, 4000);
        // Outcomes 0–2 press keys, 3 acts on the page, 4 clicks the screen, 5–6 start a program,
        // and 7 uses the secure desktop. Outcome 8 hangs a window, or types text when there are no
        // windows; 9 types text.
        const int kind = dice.Between(0, 9);
        if (kind < 3) {
            std::vector<UINT> keys;
            for (const char* name : dice.Pick(kCombinations)) {
                keys.push_back(Key(name));
            }
            actions.push_back(Press(keys, afterMs));
        } else if (kind < 4) {
            ScenarioAction action;
            action.kind = ScenarioAction::Kind::Page;
            action.afterMs = afterMs;
            action.page.kind = dice.Chance(0.5) ? PageAction::Kind::Type : PageAction::Kind::Click;
            action.page.target = action.page.kind == PageAction::Kind::Type ? "answer" : "next";
            action.page.text = "x = 4";
            actions.push_back(action);
        } else if (kind < 5) {
            ScenarioAction action;
            action.kind = ScenarioAction::Kind::ClickAt;
            action.afterMs = afterMs;
            // The range covers every monitor layout PlanMonitors can draw, from x −1280 to 3840
            // and y −768 to 1080.
            action.point = {dice.Between(-1280, 3840), dice.Between(-768, 1080)};
            actions.push_back(action);
        } else if (kind < 7) {
            // The id advances for every started program, including the ones that keep process id
            // 0.
            actions.push_back(StartProgram(dice, nextProcess++));
            actions.back().afterMs = afterMs;
        } else if (kind < 8) {
            // The choice on the secure screen follows one second later. Lock adds a sign-in two
            // seconds after that, so this branch adds up to three actions.
            actions.push_back(Press({Key("CONTROL"), Key("ALT"), Key("DELETE")}, afterMs));
            ScenarioAction secure;
            secure.kind = ScenarioAction::Kind::Secure;
            secure.afterMs = 1000;
            secure.text = dice.Pick(std::vector<std::string>{"Cancel", "Task Manager", "Lock"});
            actions.push_back(secure);
            if (secure.text == "Lock") {
                ScenarioAction signIn;
                signIn.kind = ScenarioAction::Kind::SignIn;
                signIn.afterMs = 2000;
                actions.push_back(signIn);
            }
        } else if (kind < 9 && !plan.scenario.windows.empty()) {
            ScenarioAction action;
            action.kind = ScenarioAction::Kind::Hang;
            action.afterMs = afterMs;
            action.window.className = dice.Pick(plan.scenario.windows).setup.className;
            action.forMs = dice.Between(200, 5000);
            actions.push_back(action);
        } else {
            ScenarioAction action;
            action.kind = ScenarioAction::Kind::Text;
            action.afterMs = afterMs;
            action.text = "hello";
            actions.push_back(action);
        }
    }
}

// The way out, taken once or, after a No to the question, twice; then the taskbar's Close as
// a last resort for a page that lost its way.
void PlanExit(Dice& dice, SoakPlan& plan) {
    std::vector<ScenarioAction>& actions = plan.scenario.actions;
    // Routes not matched here, close-message and warning-cancel, close the main frame. For alt-f4,
    // Press replaces the whole action but keeps afterMs.
    const auto routeAction = [&plan](std::int64_t afterMs) {
        ScenarioAction action;
        action.afterMs = afterMs;
        if (plan.route == "page-exit" || plan.route == "page-close") {
            action.kind = ScenarioAction::Kind::Page;
            action.page.kind = PageAction::Kind::Click;
            action.page.target = plan.route == "page-exit" ? "leave" : "quit";
        } else if (plan.route == "toolbar") {
            action.kind = ScenarioAction::Kind::Click;
            action.window.className = "AfxFrameOrView";
            // Clicks the frame's toolbar button carrying ID_APP_EXIT.
            action.window.toolbarCommand = static_cast<int>(ID_APP_EXIT);
        } else if (plan.route == "alt-f4") {
            action = Press({Key("ALT"), Key("F4")}, afterMs);
        } else {
            action = CloseMainFrame(afterMs);
        }
        return action;
    };
    // Typing may answer the start-up warning before the candidate's Cancel does (the box's OK
    // has its mnemonic): the session then goes on, and the last resort below ends it.
    const bool firstAnswerNo = plan.route != "warning-cancel" && dice.Chance(0.25);
    if (firstAnswerNo) {
        // A No to the closing question is queued ahead of the Yes answers, each given after 800
        // ms.
        plan.scenario.boxes.push_back(
            {"will now close", std::nullopt, sim::BoxAnswer::Command(IDNO), 800});
    }
    for (int i = 0; i < 4; ++i) {
        plan.scenario.boxes.push_back(
            {"will now close", std::nullopt, sim::BoxAnswer::Command(IDYES), 800});
    }
    if (plan.route != "warning-cancel") {
        // warning-cancel plans no route action. Its session ends through the start-up warning's
        // Cancel or the last resort.
        actions.push_back(routeAction(dice.Between(500, 5000)));
    }
    if (firstAnswerNo) {
        // The route is taken a second time, 3000 ms after the first attempt.
        actions.push_back(routeAction(3000));
    }
    // Two closes of the main frame follow, 20 s apart, as the last resort.
    actions.push_back(CloseMainFrame(20000));
    actions.push_back(CloseMainFrame(20000));
}

}  // namespace

// Names come out in a fixed order: faults first, then the machine's hard parts.
std::vector<std::string> SoakPlan::Describe() const {
    std::vector<std::string> names;
    const auto add = [&names](bool present, const char* name) {
        if (present) {
            names.emplace_back(name);
        }
    };
    add(faults.policyWriteRefused, "policy write refused");
    add(faults.policyReadFails, "policy read fails");
    add(faults.hookRefused, "hook refused");
    add(faults.hookRemovedAtMs.has_value(), "hook removed by the system");
    add(faults.noTaskbar, "no taskbar");
    add(faults.unwritableLog, "unwritable log");
    add(faults.offline, "offline");
    // The absent server's URL contains ":1/". Any other non-empty URL counts as dropping; for
    // example ":8080/" does not match.
    add(upgradeUrl.find(":1/") != std::string::npos, "upgrade server absent");
    add(!upgradeUrl.empty() && upgradeUrl.find(":1/") == std::string::npos,
        "upgrade server drops the connection");
    for (const std::string& call : faults.throwingAtExit) {
        names.push_back(call + " throws at exit");
    }
    add(scenario.facts.standardUser, "standard user");
    add(scenario.facts.cpu.hypervisorPresent, "virtual machine");
    add(scenario.desktop.monitors.size() > 1, "several monitors");
    // Only a hung window without hungForMs counts; one hung for 500 ms does not.
    add(std::any_of(scenario.windows.begin(), scenario.windows.end(),
                    [](const ScenarioWindow& window) { return window.hung && !window.hungForMs; }),
        "window hung for good");
    return names;
}

std::string SoakPlan::Outline() const {
    // A session drawn without a launch shows "(none)".
    std::string text =
        "Route: " + route + "\nLaunch: " + scenario.launch.value_or("(none)") + "\nFaults: ";
    for (const std::string& name : Describe()) {
        text += name + "; ";
    }
    text += "\n";
    for (const auto& [url, html] : scenario.sitePages) {
        text += "Page " + url + ":\n";
        text += html;
        text += '\n';
    }
    // Times accumulate: two actions with afterMs 300 and 1000 print at 300 and 1300 ms.
    std::int64_t at = 0;
    for (const ScenarioAction& action : scenario.actions) {
        at += action.afterMs;
        // The kind is printed as its integer. Text, class name and page target are joined without
        // separators, most of them empty for any one action.
        text += "Action at " + std::to_string(at) + " ms: kind " +
                std::to_string(static_cast<int>(action.kind)) + " " + action.text +
                action.window.className + action.page.target + "\n";
    }
    return text;
}

SoakPlan PlanSoakSession(std::uint64_t seed, int droppingPort) {
    Dice dice(seed);
    SoakPlan plan;
    plan.seed = seed;
    plan.scenario.description = "soak session " + std::to_string(seed);
    PlanMachine(dice, plan);
    // Each of five routes is listed twice and warning-cancel once, so each has 2/11 and
    // warning-cancel 1/11.
    plan.route = dice.Pick(std::vector<std::string>{
        "page-exit", "page-close", "toolbar", "alt-f4", "close-message", "page-exit", "page-close",
        "toolbar", "alt-f4", "close-message", "warning-cancel"});
    // 0–15 give a URL-form link (80%), 16–17 an enciphered link (10%), 18 a malformed link (5%),
    // and 19 leaves no launch (5%).
    const int launchKind = dice.Between(0, 19);
    if (launchKind < 16) {
        plan.scenario.launch = MakeUrlFormLink(ExamPage(1));
    } else if (launchKind < 18) {
        plan.scenario.launch = MakeEncipheredLink(ExamPage(1), "Soak paper", 0);
    } else if (launchKind < 19) {
        plan.scenario.launch = "arsb:%%not-a-launch%%";
    }
    for (int number = 1; number <= kExamPages; ++number) {
        plan.scenario.sitePages.emplace_back(ExamPage(number),
                                             ExamPageHtml(dice, number, plan.route, droppingPort));
    }
    // The other server's page links back to question 1.
    plan.scenario.sitePages.emplace_back(
        kOtherPage, "<html><body><p>Another server</p><a id=\"next\" href=\"" + ExamPage(1) +
                        "\">Back</a></body></html>");
    // The start-up warning is answered OK, or Cancel on warning-cancel, after 100 to 2000 ms.
    plan.scenario.boxes.push_back(
        {"security processes may close applications", std::nullopt,
         sim::BoxAnswer::Command(plan.route == "warning-cancel" ? IDCANCEL : IDOK),
         dice.Between(100, 2000)});
    PlanCandidate(dice, plan);
    PlanExit(dice, plan);
    PlanUpgradeServer(dice, plan, droppingPort);
    // Hook removal (8%) and throwing calls exclude each other. Throwing calls are drawn only when
    // the hook was not refused.
    if (dice.Chance(0.08)) {
        plan.faults.hookRemovedAtMs = dice.Between(3000, 30000);
    } else if (!plan.faults.hookRefused && dice.Chance(0.15)) {
        static const std::vector<std::string> kCalls{"SetWindowPlacement", "RegOpenKeyExA",
                                                     "RegSetValueExA", "RegDeleteValueA"};
        plan.faults.throwingAtExit.insert(dice.Pick(kCalls));
        if (dice.Chance(0.3)) {
            // throwingAtExit is a set, so drawing the same call twice leaves one entry.
            plan.faults.throwingAtExit.insert(dice.Pick(kCalls));
        }
    }
    return plan;
}

void InjectSoakFaults(const SoakPlan& plan, sim::Desktop& desktop) {
    sim::Machine& machine = desktop.machine();
    sim::RegistryStore& registry = machine.registry();
    // An absent policy deletes the value, so the session starts without it.
    if (plan.policyBefore) {
        registry.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kPolicyValue, *plan.policyBefore);
    } else {
        registry.DeleteValue(HKEY_LOCAL_MACHINE, kPolicyKey, kPolicyValue);
    }
    if (plan.faults.policyWriteRefused) {
        // Only setting values under the policy key is refused.
        registry.RefuseAccess(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_SET_VALUE);
    }
    if (plan.faults.policyReadFails) {
        registry.FailValue(HKEY_LOCAL_MACHINE, kPolicyKey, kPolicyValue, sim::ValueOperation::Read,
                           ERROR_INVALID_DATA);
    }
    if (plan.documentModeBefore) {
        registry.SetValue(HKEY_CURRENT_USER, kDocumentModeKey, kDocumentModeValue,
                          *plan.documentModeBefore);
    }
    if (!plan.faults.throwingAtExit.empty()) {
        machine.facts().throwingCalls = {plan.faults.throwingAtExit, "UnhookWindowsHookEx", false};
    }
    if (plan.faults.hookRemovedAtMs) {
        machine.facts().input.hookTimeoutsBeforeRemoval = 1;
        // The callback holds desktop by reference, so the desktop must outlive the scheduled time.
        desktop.user().At(*plan.faults.hookRemovedAtMs, [&desktop] {
            // Two timeouts are noted, one more than hookTimeoutsBeforeRemoval. The first low-level
            // keyboard hook is looked up anew each time; when none is found, nothing is noted.
            for (int i = 0; i < 2; ++i) {
                if (sim::HookEntry* hook = desktop.hooks().First(WH_KEYBOARD_LL)) {
                    desktop.hooks().NoteTimeout(*hook);
                }
            }
        });
    }
}

}  // namespace zr::tools
