#include "lib/ScenarioMachineParser.h"

#include <cstdio>
#include <limits>

#include "platform/Registry.h"

namespace zr::tools::scenario_json {
namespace {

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

void ReadInput(Fields fields, sim::InputFacts& input) {
    input.keyboardLayout = fields.String("keyboardLayout", input.keyboardLayout);
    if (input.keyboardLayout != "00000409" && input.keyboardLayout != "00020409" &&
        input.keyboardLayout != "00000407") {
        throw ScenarioError(fields.where() +
                            ".keyboardLayout: expected \"00000409\" (US), \"00020409\" "
                            "(US-International) or \"00000407\" (German)");
    }
    input.lowLevelHooksTimeoutMs =
        fields.Dword("lowLevelHooksTimeoutMs", input.lowLevelHooksTimeoutMs);
    input.hookTimeoutsBeforeRemoval = static_cast<int>(
        fields.Integer("hookTimeoutsBeforeRemoval", input.hookTimeoutsBeforeRemoval, 0, 1000));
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

void ReadInternet(Fields fields, sim::InternetFacts& internet) {
    internet.connected = fields.Bool("connected", internet.connected);
    if (fields.Has("attemptConnectFailure")) {
        internet.attemptConnectFailure = fields.Dword("attemptConnectFailure", 0);
    }
    fields.Finish();
}

}  // namespace

sim::ProcessFacts ReadProcess(Fields& fields, bool needsId) {
    sim::ProcessFacts process{};
    process.processId = fields.Dword("id", 0);
    process.parentProcessId = fields.Dword("parent", sim::kExplorerProcessId);
    process.imagePath = fields.String("image");
    process.sessionId = fields.Dword("session", 1);
    process.threads = fields.Dword("threads", 1);
    process.deniedAccess = fields.Dword("deniedAccess", 0);
    process.elevated = fields.Bool("elevated", false);
    fields.Finish();
    if ((needsId && process.processId == 0) || process.imagePath.empty()) {
        throw ScenarioError(fields.where() + (needsId
                                                  ? ": a process needs an \"id\" and an \"image\""
                                                  : ": a process needs an \"image\""));
    }
    return process;
}

static void ReadProcesses(const json& list, const std::string& where,
                          std::vector<sim::ProcessFacts>& processes) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        processes.push_back(ReadProcess(fields, true));
    }
}

static std::vector<ScenarioRegistryValue> ReadRegistry(const json& list, const std::string& where) {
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

static std::vector<ScenarioFile> ReadFiles(const json& list, const std::string& where) {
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

static int ReadShowState(const std::string& show, const std::string& where) {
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
    window.setup.className = fields.String("class");
    window.setup.title = fields.String("title");
    window.setup.processId = fields.Dword("process", sim::kTextEditorProcessId);
    if (const json* rect = fields.Find("rect")) {
        window.setup.rect = ReadRect(*rect, fields.where() + ".rect");
    }
    window.setup.showState = ReadShowState(fields.String("show", "normal"), fields.where());
    window.setup.visible = fields.Bool("visible", true);
    constexpr std::pair<const char*, DWORD> kExStyles[] = {{"topmost", WS_EX_TOPMOST},
                                                           {"toolWindow", WS_EX_TOOLWINDOW},
                                                           {"noActivate", WS_EX_NOACTIVATE}};
    for (const auto& [name, exStyle] : kExStyles) {
        if (fields.Bool(name, false)) {
            window.setup.exStyle |= exStyle;
        }
    }
    window.foreground = fields.Bool("foreground", false);
    window.hung = fields.Bool("hung", false);
    if (fields.Has("hungForMs")) {
        constexpr std::int64_t kLongest = std::int64_t{24} * 60 * 60 * 1000;
        window.hung = true;
        window.hungForMs = fields.Integer("hungForMs", 0, 1, kLongest);
    }
    fields.Finish();
    if (window.setup.className.empty()) {
        throw ScenarioError(fields.where() + ": a window needs a \"class\"");
    }
    return window;
}

static std::vector<ScenarioWindow> ReadWindows(const json& list, const std::string& where) {
    std::vector<ScenarioWindow> windows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        windows.push_back(ReadWindow(fields));
    }
    return windows;
}

// [{"class": "IEFrame", "title", "url", "process"}]: the candidate's own web browser.
static std::vector<ScenarioBrowser> ReadBrowsers(const json& list, const std::string& where) {
    std::vector<ScenarioBrowser> browsers;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields fields(list[i], Where(where, i));
        ScenarioBrowser browser;
        browser.frameClass = fields.String("class", browser.frameClass);
        if (browser.frameClass != "IEFrame" && browser.frameClass != "MozillaWindowClass") {
            throw ScenarioError(fields.where() + ".class: \"IEFrame\" or \"MozillaWindowClass\"");
        }
        browser.title = fields.String("title", browser.title);
        browser.url = fields.String("url");
        if (browser.url.empty()) {
            throw ScenarioError(fields.where() + ".url: the page the browser shows is needed");
        }
        browser.processId = fields.Dword("process", browser.processId);
        fields.Finish();
        browsers.push_back(std::move(browser));
    }
    return browsers;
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
    if (const json* internet = fields.Find("internet")) {
        ReadInternet(Fields(*internet, fields.where() + ".internet"), facts.internet);
    }
    if (const json* input = fields.Find("input")) {
        ReadInput(Fields(*input, fields.where() + ".input"), facts.input);
    }
    facts.standardUser = fields.Bool("standardUser", facts.standardUser);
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
    scenario.browsers = ReadBrowsers(fields.Array("browsers"), fields.where() + ".browsers");
    scenario.registry = ReadRegistry(fields.Array("registry"), fields.where() + ".registry");
    scenario.files = ReadFiles(fields.Array("files"), fields.where() + ".files");
    fields.Finish();
}

}  // namespace zr::tools::scenario_json
