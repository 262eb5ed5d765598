// Reading a scenario from JSON. Every field is checked for its kind, and a field the format does
// not know is an error: a misspelt field would otherwise be ignored without a word.
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "lib/Scenario.h"
#include "platform/Registry.h"

namespace zr::tools {
namespace {

using nlohmann::json;

// The fields of one JSON object, each read once; the ones nobody read are reported by Finish.
class Fields {
public:
    Fields(const json& object, std::string where) : m_object(object), m_where(std::move(where)) {
        if (!object.is_object()) {
            Fail("an object");
        }
    }

    const std::string& where() const { return m_where; }

    const json* Find(const char* name) {
        m_read.insert(name);
        const auto found = m_object.find(name);
        return found == m_object.end() ? nullptr : &*found;
    }
    bool Has(const char* name) const { return m_object.contains(name); }

    std::string String(const char* name, std::string fallback = {}) {
        const json* value = Find(name);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_string()) {
            FailField(name, "a string");
        }
        return value->get<std::string>();
    }
    // A string, or null for "none".
    std::optional<std::string> OptionalString(const char* name,
                                              std::optional<std::string> fallback) {
        const json* value = Find(name);
        if (value == nullptr) {
            return fallback;
        }
        if (value->is_null()) {
            return std::nullopt;
        }
        if (!value->is_string()) {
            FailField(name, "a string or null");
        }
        return value->get<std::string>();
    }
    std::int64_t Integer(const char* name, std::int64_t fallback, std::int64_t low,
                         std::int64_t high) {
        const json* value = Find(name);
        if (value == nullptr) {
            return fallback;
        }
        return IntegerIn(*value, m_where + "." + name, low, high);
    }
    DWORD Dword(const char* name, DWORD fallback) {
        return static_cast<DWORD>(Integer(name, fallback, 0, std::numeric_limits<DWORD>::max()));
    }
    bool Bool(const char* name, bool fallback) {
        const json* value = Find(name);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_boolean()) {
            FailField(name, "true or false");
        }
        return value->get<bool>();
    }
    const json& Array(const char* name) {
        static const json kEmpty = json::array();
        const json* value = Find(name);
        if (value == nullptr) {
            return kEmpty;
        }
        if (!value->is_array()) {
            FailField(name, "an array");
        }
        return *value;
    }

    void Finish() const {
        for (const auto& [name, value] : m_object.items()) {
            if (!m_read.contains(name)) {
                throw ScenarioError(m_where + ": unknown field \"" + name + "\"");
            }
        }
    }

    static std::int64_t IntegerIn(const json& value, const std::string& where, std::int64_t low,
                                  std::int64_t high) {
        if (!value.is_number_integer()) {
            throw ScenarioError(where + ": expected a whole number");
        }
        // Read as unsigned first when it is: a value above the signed range is out of range, not
        // a negative number.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw ScenarioError(where + ": out of range");
        }
        const auto number = value.get<std::int64_t>();
        if (number < low || number > high) {
            throw ScenarioError(where + ": out of range (" + std::to_string(low) + " to " +
                                std::to_string(high) + ")");
        }
        return number;
    }

private:
    [[noreturn]] void Fail(const char* expected) const {
        throw ScenarioError(m_where + ": expected " + expected);
    }
    [[noreturn]] void FailField(const char* name, const char* expected) const {
        throw ScenarioError(m_where + "." + name + ": expected " + expected);
    }

    const json& m_object;
    std::string m_where;
    std::set<std::string, std::less<>> m_read;
};

std::string Where(const std::string& list, std::size_t index) {
    return list + "[" + std::to_string(index) + "]";
}

LONG Coordinate(const json& value, const std::string& where) {
    constexpr std::int64_t kLimit = 1'000'000;
    return static_cast<LONG>(Fields::IntegerIn(value, where, -kLimit, kLimit));
}

RECT ReadRect(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 4) {
        throw ScenarioError(where + ": expected [left, top, right, bottom]");
    }
    RECT rect{Coordinate(value[0], where), Coordinate(value[1], where), Coordinate(value[2], where),
              Coordinate(value[3], where)};
    if (rect.right < rect.left || rect.bottom < rect.top) {
        throw ScenarioError(where + ": right and bottom must not lie before left and top");
    }
    return rect;
}

SYSTEMTIME ReadUtcDate(const std::string& text, const std::string& where) {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    char zone = '\0';
    char rest = '\0';
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%c", &year, &month, &day,
                                   &hour, &minute, &second, &zone, &rest);
    if (fields != 7 || zone != 'Z' || year < 1971 || year > 2999 || month < 1 || month > 12 ||
        day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 ||
        second < 0) {
        throw ScenarioError(where + ": expected a UTC date such as \"2026-03-07T09:30:00Z\"");
    }
    return SYSTEMTIME{static_cast<WORD>(year),
                      static_cast<WORD>(month),
                      0,
                      static_cast<WORD>(day),
                      static_cast<WORD>(hour),
                      static_cast<WORD>(minute),
                      static_cast<WORD>(second),
                      0};
}

HKEY ReadRoot(const std::string& name, const std::string& where) {
    if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE") {
        return HKEY_LOCAL_MACHINE;
    }
    if (name == "HKCU" || name == "HKEY_CURRENT_USER") {
        return HKEY_CURRENT_USER;
    }
    throw ScenarioError(where + ".root: expected \"HKLM\" or \"HKCU\"");
}

std::vector<sim::Monitor> ReadMonitors(const json& list, const std::string& where) {
    std::vector<sim::Monitor> monitors;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        const json* area = fields.Find("area");
        if (area == nullptr) {
            throw ScenarioError(fields.where() + ": \"area\" is missing");
        }
        monitors.push_back(
            {ReadRect(*area, fields.where() + ".area"), fields.Bool("primary", false)});
        fields.Finish();
    }
    if (!monitors.empty() && std::count_if(monitors.begin(), monitors.end(),
                                           [](const sim::Monitor& m) { return m.primary; }) != 1) {
        throw ScenarioError(where + ": exactly one monitor must be primary");
    }
    return monitors;
}

void ReadScreen(Fields fields, sim::DesktopOptions& options) {
    const json& monitors = fields.Array("monitors");
    if (!monitors.empty()) {
        options.monitors = ReadMonitors(monitors, fields.where() + ".monitors");
    }
    options.defaultWindows = fields.Bool("defaultWindows", options.defaultWindows);
    fields.Finish();
}

void ReadOsVersion(Fields fields, sim::OsVersionFacts& os) {
    os.major = fields.Dword("major", os.major);
    os.minor = fields.Dword("minor", os.minor);
    os.build = fields.Dword("build", os.build);
    os.platformId = fields.Dword("platformId", os.platformId);
    os.servicePack = fields.String("servicePack", os.servicePack);
    os.refusesExtendedRecord = fields.Bool("refusesExtendedRecord", os.refusesExtendedRecord);
    fields.Finish();
}

void ReadEngine(Fields fields, sim::EngineVersionFacts& engine) {
    engine.svcVersion = fields.OptionalString("svcVersion", engine.svcVersion);
    engine.version = fields.OptionalString("version", engine.version);
    engine.shellMajor = fields.Dword("shellMajor", engine.shellMajor);
    engine.shellMinor = fields.Dword("shellMinor", engine.shellMinor);
    engine.shellBuild = fields.Dword("shellBuild", engine.shellBuild);
    fields.Finish();
}

void ReadTimeZone(Fields fields, sim::TimeZoneFacts& zone) {
    constexpr std::int64_t kMinutesPerDay = std::int64_t{24} * 60;
    zone.biasMinutes = static_cast<LONG>(
        fields.Integer("biasMinutes", zone.biasMinutes, -kMinutesPerDay, kMinutesPerDay));
    zone.standardName = fields.String("standardName", zone.standardName);
    zone.daylightName = fields.String("daylightName", zone.daylightName);
    fields.Finish();
}

void ReadSession(Fields fields, sim::SessionFacts& session) {
    session.remote = fields.Bool("remote", session.remote);
    session.sessionId = fields.Dword("id", session.sessionId);
    session.userName = fields.String("user", session.userName);
    session.domainName = fields.String("domain", session.domainName);
    session.winStationName = fields.String("winStation", session.winStationName);
    fields.Finish();
}

void ReadProgram(Fields fields, sim::ProgramFacts& program) {
    program.imagePath = fields.String("imagePath", program.imagePath);
    program.hasVersionResource = fields.Bool("hasVersionResource", program.hasVersionResource);
    for (const json& id : fields.Array("missingBitmaps")) {
        program.missingBitmaps.insert(static_cast<std::uint32_t>(
            Fields::IntegerIn(id, fields.where() + ".missingBitmaps", 1, 0xFFFF)));
    }
    fields.Finish();
}

void ReadCpu(Fields fields, sim::CpuFacts& cpu) {
    cpu.vendor = fields.String("vendor", cpu.vendor);
    cpu.brand = fields.String("brand", cpu.brand);
    cpu.hypervisorPresent = fields.Bool("hypervisorPresent", cpu.hypervisorPresent);
    cpu.hypervisorVendor = fields.String("hypervisorVendor", cpu.hypervisorVendor);
    fields.Finish();
}

void ReadFirmware(Fields fields, sim::FirmwareFacts& firmware) {
    firmware.systemManufacturer = fields.String("systemManufacturer", firmware.systemManufacturer);
    firmware.systemProductName = fields.String("systemProductName", firmware.systemProductName);
    firmware.baseBoardManufacturer =
        fields.String("baseBoardManufacturer", firmware.baseBoardManufacturer);
    firmware.biosVendor = fields.String("biosVendor", firmware.biosVendor);
    fields.Finish();
}

std::vector<std::string> ReadStrings(const json& list, const std::string& where) {
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            throw ScenarioError(Where(where, i) + ": expected a string");
        }
        strings.push_back(list[i].get<std::string>());
    }
    return strings;
}

// One process; `id` 0 lets the machine give it the next free id (a process started later).
sim::ProcessFacts ReadProcess(Fields& fields, bool needsId) {
    sim::ProcessFacts process{};
    process.processId = fields.Dword("id", 0);
    process.parentProcessId = fields.Dword("parent", sim::kExplorerProcessId);
    process.imagePath = fields.String("image");
    process.sessionId = fields.Dword("session", 1);
    process.threads = fields.Dword("threads", 1);
    process.deniedAccess = fields.Dword("deniedAccess", 0);
    fields.Finish();
    if ((needsId && process.processId == 0) || process.imagePath.empty()) {
        throw ScenarioError(fields.where() + (needsId
                                                  ? ": a process needs an \"id\" and an \"image\""
                                                  : ": a process needs an \"image\""));
    }
    return process;
}

void ReadProcesses(const json& list, const std::string& where,
                   std::vector<sim::ProcessFacts>& processes) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        processes.push_back(ReadProcess(fields, true));
    }
}

std::vector<ScenarioRegistryValue> ReadRegistry(const json& list, const std::string& where) {
    std::vector<ScenarioRegistryValue> values;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        ScenarioRegistryValue value;
        value.root = ReadRoot(fields.String("root", "HKLM"), fields.where());
        value.key = fields.String("key");
        value.name = fields.String("name");
        const int kinds = static_cast<int>(fields.Has("string")) +
                          static_cast<int>(fields.Has("dword")) +
                          static_cast<int>(fields.Has("delete"));
        if (kinds != 1 || value.key.empty()) {
            throw ScenarioError(fields.where() +
                                ": a value needs a \"key\" and one of \"string\", \"dword\" "
                                "or \"delete\"");
        }
        if (fields.Has("string")) {
            value.value = sim::RegistryValue::String(fields.String("string"));
        } else if (fields.Has("dword")) {
            value.value = sim::RegistryValue::Dword(fields.Dword("dword", 0));
        } else if (!fields.Bool("delete", true)) {
            throw ScenarioError(fields.where() + ".delete: only true is meaningful");
        }
        fields.Finish();
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<ScenarioFile> ReadFiles(const json& list, const std::string& where) {
    std::vector<ScenarioFile> files;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        ScenarioFile file{fields.String("path"), fields.String("content")};
        fields.Finish();
        if (file.path.empty()) {
            throw ScenarioError(fields.where() + ": a file needs a \"path\"");
        }
        files.push_back(std::move(file));
    }
    return files;
}

int ReadShowState(const std::string& show, const std::string& where) {
    if (show == "normal") {
        return SW_SHOWNORMAL;
    }
    if (show == "maximized") {
        return SW_SHOWMAXIMIZED;
    }
    if (show == "minimized") {
        return SW_SHOWMINIMIZED;
    }
    throw ScenarioError(where + ".show: expected \"normal\", \"maximized\" or \"minimized\"");
}

ScenarioWindow ReadWindow(Fields& fields) {
    ScenarioWindow window;
    window.spec.className = fields.String("class");
    window.spec.title = fields.String("title");
    window.spec.processId = fields.Dword("process", sim::kTextEditorProcessId);
    if (const json* rect = fields.Find("rect")) {
        window.spec.rect = ReadRect(*rect, fields.where() + ".rect");
    }
    window.spec.showState = ReadShowState(fields.String("show", "normal"), fields.where());
    window.spec.visible = fields.Bool("visible", true);
    if (fields.Bool("topmost", false)) {
        window.spec.exStyle |= WS_EX_TOPMOST;
    }
    window.foreground = fields.Bool("foreground", false);
    fields.Finish();
    if (window.spec.className.empty()) {
        throw ScenarioError(fields.where() + ": a window needs a \"class\"");
    }
    return window;
}

std::vector<ScenarioWindow> ReadWindows(const json& list, const std::string& where) {
    std::vector<ScenarioWindow> windows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        windows.push_back(ReadWindow(fields));
    }
    return windows;
}

void ReadMachine(Fields fields, Scenario& scenario) {
    sim::MachineFacts& facts = scenario.facts;
    if (const json* screen = fields.Find("screen")) {
        ReadScreen(Fields(*screen, fields.where() + ".screen"), scenario.desktop);
    }
    if (const json* date = fields.Find("startDate")) {
        if (!date->is_string()) {
            throw ScenarioError(fields.where() + ".startDate: expected a string");
        }
        scenario.startUtc = ReadUtcDate(date->get<std::string>(), fields.where() + ".startDate");
    }
    if (const json* os = fields.Find("osVersion")) {
        ReadOsVersion(Fields(*os, fields.where() + ".osVersion"), facts.osVersion);
    }
    if (const json* engine = fields.Find("engine")) {
        ReadEngine(Fields(*engine, fields.where() + ".engine"), facts.engine);
    }
    if (const json* zone = fields.Find("timeZone")) {
        ReadTimeZone(Fields(*zone, fields.where() + ".timeZone"), facts.timeZone);
    }
    if (const json* session = fields.Find("session")) {
        ReadSession(Fields(*session, fields.where() + ".session"), facts.session);
    }
    if (const json* program = fields.Find("program")) {
        ReadProgram(Fields(*program, fields.where() + ".program"), facts.program);
    }
    if (const json* cpu = fields.Find("cpu")) {
        ReadCpu(Fields(*cpu, fields.where() + ".cpu"), facts.cpu);
    }
    if (const json* firmware = fields.Find("firmware")) {
        ReadFirmware(Fields(*firmware, fields.where() + ".firmware"), facts.firmware);
    }
    ReadProcesses(fields.Array("processes"), fields.where() + ".processes", facts.processes);
    for (std::string& module : ReadStrings(fields.Array("missingModules"), "missingModules")) {
        facts.modules.missingModules.insert(std::move(module));
    }
    for (std::string& entry : ReadStrings(fields.Array("missingExports"), "missingExports")) {
        facts.modules.missingExports.insert(std::move(entry));
    }
    for (std::string& folder : ReadStrings(fields.Array("folders"), "folders")) {
        facts.folders.push_back(std::move(folder));
    }
    facts.tempPath = fields.OptionalString("tempPath", facts.tempPath);
    facts.userAgent = fields.OptionalString("userAgent", facts.userAgent);
    scenario.windows = ReadWindows(fields.Array("windows"), fields.where() + ".windows");
    scenario.registry = ReadRegistry(fields.Array("registry"), fields.where() + ".registry");
    scenario.files = ReadFiles(fields.Array("files"), fields.where() + ".files");
    fields.Finish();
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
    fields.Finish();
    return finder;
}

// {"click": "id or text"}, {"focus": "id"}, {"type": "text", "into": "id"}, {"submit": "form"},
// {"chooseFile": {"input": "id", "name": "file name", "content": "..."}}.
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
