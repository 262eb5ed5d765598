// Reading a scenario from JSON. Every field is checked for its kind, and a field the format does
// not know is an error: a misspelt field would otherwise be ignored without a word.
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/sim/Utf.h"
#include "lib/Scenario.h"
#include "lib/ScenarioMachineParser.h"
#include "platform/Registry.h"
#include "platform/sim/CodePage.h"

namespace zr::tools {
namespace {

using namespace scenario_json;

// Text the program sees (typed keys, its log) is single-byte text in the machine's code page,
// Windows-1252; the scenario file is UTF-8.
std::string AnsiText(const std::string& utf8, const std::string& where) {
    std::string text;
    for (const char16_t unit : engine::sim::FromUtf8(utf8)) {
        const std::optional<char> byte = sim::UnicodeToWindows1252(unit);
        if (!byte) {
            throw ScenarioError(where +
                                ": a character the machine's code page (Windows-1252) has not");
        }
        text += *byte;
    }
    return text;
}

std::vector<UINT> ReadKeys(const json& value, const std::string& where) {
    std::vector<UINT> keys;
    if (value.is_string()) {
        keys.push_back(VirtualKeyNamed(value.get<std::string>()));
    } else if (value.is_array() && !value.empty()) {
        for (const std::string& name : ReadStrings(value, where)) {
            keys.push_back(VirtualKeyNamed(name));
        }
    } else {
        throw ScenarioError(where + ": expected a key name or a list of them");
    }
    return keys;
}

int ReadButton(const json& value, const std::string& where) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        constexpr std::pair<const char*, int> kButtons[] = {
            {"OK", IDOK},         {"Cancel", IDCANCEL}, {"Abort", IDABORT}, {"Retry", IDRETRY},
            {"Ignore", IDIGNORE}, {"Yes", IDYES},       {"No", IDNO},
        };
        for (const auto& [buttonName, id] : kButtons) {
            if (name == buttonName) {
                return id;
            }
        }
        throw ScenarioError(where + ": unknown button \"" + name + "\"");
    }
    return static_cast<int>(Fields::IntegerIn(value, where, 1, 0xFFFF));
}

std::vector<sim::BoxExpectation> ReadBoxes(const json& list, const std::string& where) {
    constexpr std::int64_t kLongestDelay = std::int64_t{24} * 60 * 60 * 1000;
    std::vector<sim::BoxExpectation> boxes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        sim::BoxExpectation box;
        box.textContains = fields.String("text");
        if (fields.Has("caption")) {
            box.caption = fields.String("caption");
        }
        const bool byKey = fields.Has("key");
        const bool byButton = fields.Has("button");
        if (byKey == byButton) {
            throw ScenarioError(fields.where() + ": answer with either \"key\" or \"button\"");
        }
        if (byKey) {
            const std::vector<UINT> keys = ReadKeys(*fields.Find("key"), fields.where() + ".key");
            if (keys.size() != 1) {
                throw ScenarioError(fields.where() + ".key: a box is answered with one key");
            }
            box.answer = sim::BoxAnswer::PressKey(keys.front());
        } else {
            box.answer =
                sim::BoxAnswer::ClickButton(ReadButton(*fields.Find("button"), fields.where()));
        }
        box.delayMs = fields.Integer("delayMs", box.delayMs, 0, kLongestDelay);
        fields.Finish();
        boxes.push_back(std::move(box));
    }
    return boxes;
}

sim::WindowFinder ReadFinder(const json& value, const std::string& where) {
    Fields fields(value, where);
    sim::WindowFinder finder;
    finder.className = fields.String("class");
    finder.title = fields.String("title");
    finder.controlId = static_cast<int>(fields.Integer("control", -1, -1, 0xFFFF));
    finder.toolbarCommand = static_cast<int>(fields.Integer("button", -1, -1, 0xFFFF));
    finder.closeButton = fields.Bool("closeButton", false);
    fields.Finish();
    return finder;
}

// {"click": "id or text"}, {"focus": "id"}, {"type": "text", "into": "id"}, {"submit": "form"},
// {"chooseFile": {"input": "id", "name": "file name", "content": "..."}}; with "popUp": the
// address a pop-up was opened with, in that pop-up's page.
PageAction ReadPageAction(const json& value, const std::string& where) {
    Fields fields(value, where);
    PageAction action;
    constexpr const char* kKinds[] = {"click", "focus", "type", "submit", "chooseFile"};
    if (fields.CountPresent(kKinds) != 1) {
        throw ScenarioError(where +
                            ": a page action is one of click, focus, type, submit, "
                            "chooseFile");
    }
    if (fields.Has("click")) {
        action.kind = PageAction::Kind::Click;
        action.target = fields.String("click");
    } else if (fields.Has("focus")) {
        action.kind = PageAction::Kind::Focus;
        action.target = fields.String("focus");
    } else if (fields.Has("type")) {
        action.kind = PageAction::Kind::Type;
        action.text = AnsiText(fields.String("type"), where + ".type");
        action.target = fields.String("into");
    } else if (fields.Has("submit")) {
        action.kind = PageAction::Kind::Submit;
        action.target = fields.String("submit");
    } else if (const json* file = fields.Find("chooseFile")) {
        Fields chosen(*file, where + ".chooseFile");
        action.kind = PageAction::Kind::ChooseFile;
        action.target = chosen.String("input");
        action.fileName = chosen.String("name");
        action.text = chosen.String("content");
        chosen.Finish();
    }
    action.popUp = fields.String("popUp");
    fields.Finish();
    if (action.target.empty()) {
        throw ScenarioError(where + ": a page action needs the element it acts on");
    }
    return action;
}

// {"path": "<html>", ...}, each path beginning with "/" (server) or a full address (site map).
std::vector<std::pair<std::string, std::string>> ReadPages(const json& value,
                                                           const std::string& where, bool paths) {
    if (!value.is_object()) {
        throw ScenarioError(where + ": expected an object of pages");
    }
    std::vector<std::pair<std::string, std::string>> pages;
    for (const auto& [address, html] : value.items()) {
        std::string field = where;
        field.append(".").append(address);
        if (!html.is_string()) {
            throw ScenarioError(field + ": a page is its HTML text");
        }
        if (paths && !address.starts_with("/")) {
            throw ScenarioError(field + ": a server's page path begins with /");
        }
        pages.emplace_back(address, html.get<std::string>());
    }
    return pages;
}

// {"installerBytes": n, "delay": days or null, "dropAfterBytes": n}.
UpgradeOffer ReadUpgrade(Fields fields) {
    constexpr std::int64_t kLargestInstaller = std::int64_t{64} * 1024 * 1024;
    UpgradeOffer offer;
    offer.installer = MakeStandInInstaller(
        static_cast<std::size_t>(fields.Integer("installerBytes", 0, 0, kLargestInstaller)));
    if (const json* delay = fields.Find("delay"); delay != nullptr && !delay->is_null()) {
        offer.delayDays = Fields::IntegerIn(*delay, fields.where() + ".delay",
                                            std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max());
    }
    if (fields.Has("dropAfterBytes")) {
        offer.dropAfterBytes =
            static_cast<std::size_t>(fields.Integer("dropAfterBytes", 0, 0, kLargestInstaller));
    }
    fields.Finish();
    return offer;
}

ScenarioServer ReadServer(Fields fields) {
    ScenarioServer server;
    if (const json* pages = fields.Find("pages")) {
        server.pages = ReadPages(*pages, fields.where() + ".pages", true);
    }
    server.pagesFolder = fields.OptionalString("pagesFolder", std::nullopt);
    server.launchPath = fields.OptionalString("launchPath", std::nullopt);
    if (const json* upgrade = fields.Find("upgrade")) {
        server.upgrade = ReadUpgrade(Fields(*upgrade, fields.where() + ".upgrade"));
    }
    fields.Finish();
    return server;
}

// {"process": {...}, "window": {...}}: the process gets the next free id unless it names one;
// the window belongs to it and comes up in front, so it names neither its process nor whether
// it is in front.
void ReadStart(Fields fields, ScenarioAction& action) {
    const json* process = fields.Find("process");
    const json* window = fields.Find("window");
    if (process == nullptr || window == nullptr) {
        throw ScenarioError(fields.where() + ": a start needs a \"process\" and a \"window\"");
    }
    Fields processFields(*process, fields.where() + ".process");
    action.process = ReadProcess(processFields, false);
    Fields windowFields(*window, fields.where() + ".window");
    for (const char* implied : {"process", "foreground", "hung", "hungForMs"}) {
        if (windowFields.Has(implied)) {
            throw ScenarioError(windowFields.where() + "." + implied +
                                ": the started process's window is its own, new and answering");
        }
    }
    action.startedWindow = ReadWindow(windowFields).setup;
    action.activate = fields.Bool("activate", true);
    fields.Finish();
}

ScenarioAction ReadAction(Fields& fields) {
    constexpr std::int64_t kLongestWait = std::int64_t{24} * 60 * 60 * 1000;
    ScenarioAction action;
    action.afterMs = fields.Integer("afterMs", 0, 0, kLongestWait);
    if (fields.Has("engine")) {
        action.engine = EngineNamed(fields.String("engine"));
        if (!action.engine) {
            throw ScenarioError(fields.where() + ".engine: expected \"sim\" or \"chromium\"");
        }
    }
    constexpr const char* kKinds[] = {"press", "type",    "click", "clickAt", "close",  "saveFile",
                                      "page",  "observe", "start", "secure",  "signIn", "hang"};
    if (fields.CountPresent(kKinds) != 1) {
        throw ScenarioError(fields.where() +
                            ": an action is one of press, type, click, clickAt, close, saveFile, "
                            "page, observe, start, secure, signIn, hang");
    }
    if (const json* press = fields.Find("press")) {
        action.kind = ScenarioAction::Kind::Keys;
        action.keys = ReadKeys(*press, fields.where() + ".press");
    } else if (fields.Has("type")) {
        action.kind = ScenarioAction::Kind::Text;
        action.text = AnsiText(fields.String("type"), fields.where() + ".type");
    } else if (const json* click = fields.Find("click")) {
        action.kind = ScenarioAction::Kind::Click;
        action.window = ReadFinder(*click, fields.where() + ".click");
    } else if (const json* point = fields.Find("clickAt")) {
        if (!point->is_array() || point->size() != 2) {
            throw ScenarioError(fields.where() + ".clickAt: expected [x, y]");
        }
        action.kind = ScenarioAction::Kind::ClickAt;
        action.point = {Coordinate((*point)[0], fields.where() + ".clickAt"),
                        Coordinate((*point)[1], fields.where() + ".clickAt")};
    } else if (const json* close = fields.Find("close")) {
        action.kind = ScenarioAction::Kind::Close;
        action.window = ReadFinder(*close, fields.where() + ".close");
    } else if (fields.Has("observe")) {
        action.kind = ScenarioAction::Kind::Observe;
        action.text = fields.String("observe");
    } else if (const json* save = fields.Find("saveFile")) {
        Fields file(*save, fields.where() + ".saveFile");
        action.kind = ScenarioAction::Kind::SaveFile;
        action.path = file.String("path");
        action.text = file.String("content");
        file.Finish();
        if (action.path.empty()) {
            throw ScenarioError(file.where() + ": a file needs a \"path\"");
        }
    } else if (const json* page = fields.Find("page")) {
        action.kind = ScenarioAction::Kind::Page;
        action.page = ReadPageAction(*page, fields.where() + ".page");
    } else if (const json* start = fields.Find("start")) {
        action.kind = ScenarioAction::Kind::Start;
        ReadStart(Fields(*start, fields.where() + ".start"), action);
    } else if (fields.Has("secure")) {
        action.kind = ScenarioAction::Kind::Secure;
        action.text = fields.String("secure");
    } else if (fields.Has("signIn")) {
        action.kind = ScenarioAction::Kind::SignIn;
        if (!fields.Bool("signIn", true)) {
            throw ScenarioError(fields.where() + ".signIn: only true is meaningful");
        }
    } else if (const json* hang = fields.Find("hang")) {
        Fields hung(*hang, fields.where() + ".hang");
        action.kind = ScenarioAction::Kind::Hang;
        action.window.className = hung.String("class");
        action.window.title = hung.String("title");
        if (hung.Has("forMs")) {
            action.forMs = hung.Integer("forMs", 0, 1, kLongestWait);
        }
        hung.Finish();
    }
    return action;
}

HKEY ReadCheckRoot(const std::string& name, const std::string& where) {
    if (name == "HKLM") {
        return HKEY_LOCAL_MACHINE;
    }
    if (name == "HKCU") {
        return HKEY_CURRENT_USER;
    }
    throw ScenarioError(where + ".root: expected \"HKLM\" or \"HKCU\"");
}

// {"call", "target", "before", "after", "fromMs", "toMs"}: the journal entry a check looks for.
void ReadJournalMatch(Fields fields, ScenarioCheck& check) {
    constexpr std::int64_t kLongest = std::int64_t{24} * 60 * 60 * 1000;
    check.call = fields.String("call");
    check.target = fields.String("target");
    check.before = fields.String("before");
    check.after = fields.String("after");
    check.fromMs = fields.Integer("fromMs", check.fromMs, 0, kLongest);
    check.toMs = fields.Integer("toMs", check.toMs, 0, check.toMs);
    fields.Finish();
}

ScenarioCheck ReadCheck(Fields fields) {
    constexpr std::int64_t kLongest = std::int64_t{24} * 60 * 60 * 1000;
    ScenarioCheck check;
    check.that = fields.String("that");
    if (check.that.empty()) {
        throw ScenarioError(fields.where() + ": a check says what it checks in \"that\"");
    }
    if (fields.Has("knownGap")) {
        check.knownGap = fields.String("knownGap");
    }
    constexpr const char* kKinds[] = {"happens", "never", "window", "log", "noLog", "registry"};
    if (fields.CountPresent(kKinds) != 1) {
        throw ScenarioError(fields.where() +
                            ": a check is one of happens, never, window, log, noLog, registry");
    }
    if (const json* happens = fields.Find("happens")) {
        ReadJournalMatch(Fields(*happens, fields.where() + ".happens"), check);
    } else if (const json* never = fields.Find("never")) {
        check.happens = false;
        ReadJournalMatch(Fields(*never, fields.where() + ".never"), check);
    } else if (fields.Has("log") || fields.Has("noLog")) {
        check.kind = ScenarioCheck::Kind::Log;
        check.happens = fields.Has("log");
        const char* field = check.happens ? "log" : "noLog";
        check.text = AnsiText(fields.String(field), fields.where() + "." + field);
    } else if (const json* window = fields.Find("window")) {
        Fields probe(*window, fields.where() + ".window");
        check.kind = ScenarioCheck::Kind::Window;
        check.window.className = probe.String("class");
        check.window.title = probe.String("title");
        if (probe.Has("atMs")) {
            check.atMs = probe.Integer("atMs", 0, 0, kLongest);
        }
        for (auto [name, slot] :
             {std::pair{"exists", &check.exists}, std::pair{"visible", &check.visible},
              std::pair{"foreground", &check.foreground}}) {
            if (probe.Has(name)) {
                *slot = probe.Bool(name, false);
            }
        }
        probe.Finish();
        if (!check.exists && !check.visible && !check.foreground) {
            throw ScenarioError(probe.where() +
                                ": say what the window is (exists, visible, foreground)");
        }
    } else if (const json* registry = fields.Find("registry")) {
        Fields probe(*registry, fields.where() + ".registry");
        check.kind = ScenarioCheck::Kind::Registry;
        check.root = ReadCheckRoot(probe.String("root", "HKLM"), probe.where());
        check.key = probe.String("key");
        check.name = probe.String("name");
        if (probe.Has("atMs")) {
            check.atMs = probe.Integer("atMs", 0, 0, kLongest);
        }
        const bool absent = probe.Bool("absent", false);
        if (probe.Has("dword") == absent) {
            throw ScenarioError(probe.where() +
                                ": a registry check wants a \"dword\" or \"absent\"");
        }
        if (!absent) {
            check.dword = probe.Dword("dword", 0);
        }
        probe.Finish();
    }
    fields.Finish();
    return check;
}

void ReadUser(Fields fields, std::vector<sim::BoxExpectation>& boxes,
              std::vector<ScenarioAction>& actions) {
    boxes = ReadBoxes(fields.Array("boxes"), fields.where() + ".boxes");
    const json& list = fields.Array("actions");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields action(list[i], Where(fields.where() + ".actions", i));
        actions.push_back(ReadAction(action));
        action.Finish();
    }
    fields.Finish();
}

// [{"afterMs": n, "user": {...}}, ...]
std::vector<ScenarioSession> ReadLaterSessions(const json& list, const std::string& where) {
    constexpr std::int64_t kLongestPause = std::int64_t{366} * 24 * 60 * 60 * 1000;
    std::vector<ScenarioSession> sessions;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        ScenarioSession session;
        session.afterMs = fields.Integer("afterMs", 0, 0, kLongestPause);
        if (const json* user = fields.Find("user")) {
            ReadUser(Fields(*user, fields.where() + ".user"), session.boxes, session.actions);
        }
        fields.Finish();
        sessions.push_back(std::move(session));
    }
    return sessions;
}

}  // namespace

Scenario ParseScenario(std::string_view text) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& error) {
        throw ScenarioError(std::string("not JSON: ") + error.what());
    }
    Fields fields(document, "scenario");
    Scenario scenario;
    scenario.description = fields.String("description");
    if (const json* machine = fields.Find("machine")) {
        ReadMachine(Fields(*machine, "machine"), scenario);
    }
    scenario.launch = fields.OptionalString("launch", std::nullopt);
    if (const json* server = fields.Find("server")) {
        scenario.server = ReadServer(Fields(*server, "server"));
        if (scenario.server->launchPath && scenario.launch) {
            throw ScenarioError("server.launchPath: the launch is either given or made");
        }
    }
    if (const json* pages = fields.Find("sitePages")) {
        scenario.sitePages = ReadPages(*pages, "sitePages", false);
    }
    if (const json* folders = fields.Find("siteFolders")) {
        scenario.siteFolders = ReadPages(*folders, "siteFolders", false);
    }
    if (const json* user = fields.Find("user")) {
        ReadUser(Fields(*user, "user"), scenario.boxes, scenario.actions);
    }
    scenario.laterSessions = ReadLaterSessions(fields.Array("laterSessions"), "laterSessions");
    const json& checks = fields.Array("expect");
    for (std::size_t i = 0; i < checks.size(); ++i) {
        scenario.checks.push_back(ReadCheck(Fields(checks[i], Where("expect", i))));
    }
    constexpr std::int64_t kLongestRun = std::int64_t{24} * 60 * 60 * 1000;
    scenario.desktop.timeLimitMs =
        fields.Integer("timeLimitMs", scenario.desktop.timeLimitMs, 1, kLongestRun);
    fields.Finish();
    return scenario;
}

}  // namespace zr::tools
