#include "platform/sim/ModuleTable.h"

#include <algorithm>

#include "platform/sim/CaseFolding.h"
#include "platform/sim/HandleValues.h"
#include "platform/sim/SimulatedExports.h"

namespace zr::sim {
namespace {

// Where an image without a fixed address of its own is mapped, as for 64-bit programs.
constexpr ULONG_PTR kProgramBase = 0x140000000;
constexpr ULONG_PTR kFirstLibraryBase = 0x7FFA00000000;
constexpr ULONG_PTR kLibrarySpacing = 0x100000;

std::vector<SimulatedLibrary> Libraries() {
    // The typed pointers make the compiler check each export against the seam's declaration.
    const EnumProcessModulesProc enumProcessModules = exports::EnumProcessModules;
    const GetModuleFileNameExAProc getModuleFileNameEx = exports::GetModuleFileNameExA;
    const GetProcessImageFileNameAProc getProcessImageFileName = exports::GetProcessImageFileNameA;
    const DllGetVersionProc dllGetVersion = exports::DllGetVersion;
    const ObjectFromLresultProc objectFromLresult = exports::ObjectFromLresult;
    return {
        {"kernel32.dll", "C:\\Windows\\System32\\kernel32.dll", {}, true},
        {"user32.dll", "C:\\Windows\\System32\\user32.dll", {}, true},
        {"ntdll.dll", "C:\\Windows\\System32\\ntdll.dll", {}, true},
        {"psapi.dll",
         "C:\\Windows\\System32\\psapi.dll",
         {{"EnumProcessModules", FunctionCast<FARPROC>(enumProcessModules)},
          {"GetModuleFileNameExA", FunctionCast<FARPROC>(getModuleFileNameEx)},
          {"GetProcessImageFileNameA", FunctionCast<FARPROC>(getProcessImageFileName)}},
         false},
        {"shdocvw.dll",
         "C:\\Windows\\System32\\shdocvw.dll",
         {{"DllGetVersion", FunctionCast<FARPROC>(dllGetVersion)}},
         false},
        {"oleacc.dll",
         "C:\\Windows\\System32\\oleacc.dll",
         {{"ObjectFromLresult", FunctionCast<FARPROC>(objectFromLresult)}},
         false},
    };
}

// "C:\Windows\System32\PSAPI" -> "PSAPI.dll": the folder does not matter, ".dll" is implied.
std::string LibraryName(std::string_view name) {
    const std::size_t slash = name.find_last_of("\\/");
    std::string file(slash == std::string_view::npos ? name : name.substr(slash + 1));
    if (file.find('.') == std::string::npos) {
        file += ".dll";
    }
    return file;
}

bool IsMissing(const std::set<std::string>& missingModules, const std::string& fileName) {
    return std::any_of(missingModules.begin(), missingModules.end(),
                       [&fileName](const std::string& missing) {
                           return EqualsIgnoringCase(LibraryName(missing), fileName);
                       });
}

// Missing exports are named "library!EntryPoint"; entry-point names are exact.
bool IsMissingExport(const std::set<std::string>& missingExports, const std::string& fileName,
                     std::string_view exportName) {
    return std::any_of(missingExports.begin(), missingExports.end(),
                       [&fileName, exportName](const std::string& missing) {
                           const std::size_t bang = missing.find('!');
                           return bang != std::string::npos &&
                                  EqualsIgnoringCase(LibraryName(missing.substr(0, bang)),
                                                     fileName) &&
                                  missing.substr(bang + 1) == exportName;
                       });
}

}  // namespace

ModuleTable::ModuleTable(const MachineFacts& facts) : m_facts(facts) {
    ULONG_PTR base = kFirstLibraryBase;
    for (SimulatedLibrary& library : Libraries()) {
        const int loads = library.loadedAtStart ? 1 : 0;
        m_libraries.push_back({std::move(library), HandleFromValue<HMODULE>(base), loads});
        base += kLibrarySpacing;
    }
}

HMODULE ModuleTable::ProgramModule() const {
    return HandleFromValue<HMODULE>(kProgramBase);
}

ModuleTable::Entry* ModuleTable::Find(std::string_view name) {
    const std::string file = LibraryName(name);
    for (Entry& entry : m_libraries) {
        if (EqualsIgnoringCase(entry.library.fileName, file)) {
            return &entry;
        }
    }
    return nullptr;
}

ModuleTable::Entry* ModuleTable::Find(HMODULE module) {
    for (Entry& entry : m_libraries) {
        if (entry.handle == module && entry.loads > 0) {
            return &entry;
        }
    }
    return nullptr;
}

const ModuleTable::Entry* ModuleTable::Find(std::string_view name) const {
    return const_cast<ModuleTable*>(this)->Find(name);
}

const ModuleTable::Entry* ModuleTable::Find(HMODULE module) const {
    return const_cast<ModuleTable*>(this)->Find(module);
}

HMODULE ModuleTable::Load(std::string_view name, DWORD* error) {
    std::lock_guard lock(m_mutex);
    Entry* entry = Find(name);
    if (entry == nullptr || IsMissing(m_facts.modules.missingModules, entry->library.fileName)) {
        *error = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    ++entry->loads;
    return entry->handle;
}

bool ModuleTable::Free(HMODULE module) {
    std::lock_guard lock(m_mutex);
    Entry* entry = Find(module);
    if (entry == nullptr) {
        return module == ProgramModule();
    }
    // Libraries every process maps stay, as on Windows.
    if (entry->loads > 1 || !entry->library.loadedAtStart) {
        --entry->loads;
    }
    return true;
}

void ModuleTable::Inject(std::string_view fileName, std::string_view path) {
    std::lock_guard lock(m_mutex);
    if (Entry* entry = Find(fileName)) {
        entry->library.loadedAtStart = true;
        entry->loads = std::max(entry->loads, 1);
        return;
    }
    const ULONG_PTR base = kFirstLibraryBase + m_libraries.size() * kLibrarySpacing;
    m_libraries.push_back(
        {{LibraryName(fileName), std::string(path), {}, true}, HandleFromValue<HMODULE>(base), 1});
}

HMODULE ModuleTable::Loaded(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    const Entry* found = Find(name);
    return found != nullptr && found->loads > 0 ? found->handle : nullptr;
}

std::optional<std::string> ModuleTable::Path(HMODULE module) const {
    if (module == nullptr || module == ProgramModule()) {
        return m_facts.program.imagePath;
    }
    std::lock_guard lock(m_mutex);
    const Entry* found = Find(module);
    if (found == nullptr) {
        return std::nullopt;
    }
    return found->library.path;
}

FARPROC ModuleTable::Export(HMODULE module, std::string_view name, DWORD* error) const {
    std::lock_guard lock(m_mutex);
    const Entry* found = Find(module);
    if (found == nullptr) {
        *error = module == ProgramModule() ? ERROR_PROC_NOT_FOUND : ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    for (const LibraryExport& candidate : found->library.exports) {
        if (candidate.name == name &&
            !IsMissingExport(m_facts.modules.missingExports, found->library.fileName, name)) {
            return candidate.address;
        }
    }
    *error = ERROR_PROC_NOT_FOUND;
    return nullptr;
}

std::vector<HMODULE> ModuleTable::ProgramModules() const {
    std::lock_guard lock(m_mutex);
    std::vector<HMODULE> modules{ProgramModule()};
    for (const Entry& entry : m_libraries) {
        if (entry.loads > 0) {
            modules.push_back(entry.handle);
        }
    }
    return modules;
}

int ModuleTable::LoadCount(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    const Entry* found = Find(name);
    return found != nullptr ? found->loads : 0;
}

}  // namespace zr::sim
