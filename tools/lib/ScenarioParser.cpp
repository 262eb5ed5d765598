// Reading a scenario from JSON. Every field is checked for its kind, and a field the format does
// not know is an error: a misspelt field would otherwise be ignored without a word.
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "lib/Scenario.h"
#include "lib/ScenarioMachineParser.h"
#include "platform/Registry.h"

namespace zr::tools {
namespace {

using namespace scenario_json;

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
    int kinds = 0;
    for (const char* kind : kKinds) {
        kinds += static_cast<int>(fields.Has(kind));
    }
    if (kinds != 1) {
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
        action.text = fields.String("type");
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

ScenarioServer ReadServer(Fields fields) {
    ScenarioServer server;
    if (const json* pages = fields.Find("pages")) {
        server.pages = ReadPages(*pages, fields.where() + ".pages", true);
    }
    server.launchPath = fields.OptionalString("launchPath", std::nullopt);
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
    for (const char* implied : {"process", "foreground"}) {
        if (windowFields.Has(implied)) {
            throw ScenarioError(windowFields.where() + "." + implied +
                                ": the started process's window is its own and comes in front");
        }
    }
    action.startedWindow = ReadWindow(windowFields).spec;
    fields.Finish();
}

ScenarioAction ReadAction(Fields& fields) {
    constexpr std::int64_t kLongestWait = std::int64_t{24} * 60 * 60 * 1000;
    ScenarioAction action;
    action.afterMs = fields.Integer("afterMs", 0, 0, kLongestWait);
    constexpr const char* kKinds[] = {"press",    "type", "click",   "clickAt", "close",
                                      "saveFile", "page", "observe", "start"};
    int kinds = 0;
    for (const char* kind : kKinds) {
        kinds += static_cast<int>(fields.Has(kind));
    }
    if (kinds != 1) {
        throw ScenarioError(fields.where() +
                            ": an action is one of press, type, click, clickAt, close, saveFile, "
                            "page, observe, start");
    }
    if (const json* press = fields.Find("press")) {
        action.kind = ScenarioAction::Kind::Keys;
        action.keys = ReadKeys(*press, fields.where() + ".press");
    } else if (fields.Has("type")) {
        action.kind = ScenarioAction::Kind::Text;
        action.text = fields.String("type");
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
    }
    return action;
}

void ReadUser(Fields fields, Scenario& scenario) {
    scenario.boxes = ReadBoxes(fields.Array("boxes"), fields.where() + ".boxes");
    const json& actions = fields.Array("actions");
    for (std::size_t i = 0; i < actions.size(); ++i) {
        Fields action(actions[i], Where(fields.where() + ".actions", i));
        scenario.actions.push_back(ReadAction(action));
        action.Finish();
    }
    fields.Finish();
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
    if (const json* user = fields.Find("user")) {
        ReadUser(Fields(*user, "user"), scenario);
    }
    constexpr std::int64_t kLongestRun = std::int64_t{24} * 60 * 60 * 1000;
    scenario.desktop.timeLimitMs =
        fields.Integer("timeLimitMs", scenario.desktop.timeLimitMs, 1, kLongestRun);
    fields.Finish();
    return scenario;
}

}  // namespace zr::tools
