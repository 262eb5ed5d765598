// The program's modules: its own image and the libraries it loads at run time. The libraries are
// simulated ones, each with the entry points the program looks up ("shdocvw.dll" DllGetVersion,
// "PSAPI.DLL" with the process-status functions, "OLEACC.DLL" ObjectFromLresult); the machine's
// facts can make a library or one of its entry points missing. Names compare ignoring case.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "platform/sim/MachineFacts.h"

namespace zr::sim {

struct LibraryExport {
    const char* name;
    FARPROC address;
};

struct SimulatedLibrary {
    std::string fileName;  // "psapi.dll"
    std::string path;      // "C:\Windows\System32\psapi.dll"
    std::vector<LibraryExport> exports;
    bool loadedAtStart;  // mapped into every process (kernel32.dll, ...)
};

class ModuleTable {
public:
    explicit ModuleTable(const MachineFacts& facts);

    HMODULE ProgramModule() const;
    // LoadLibraryA: counts the loads; null with an error code when there is no such library.
    HMODULE Load(std::string_view name, DWORD* error);
    bool Free(HMODULE module);
    // GetModuleHandleA: a library only while it is loaded.
    HMODULE Loaded(std::string_view name) const;
    std::optional<std::string> Path(HMODULE module) const;
    FARPROC Export(HMODULE module, std::string_view name, DWORD* error) const;
    // Another program puts a library into the program's process (a sandbox does): it is mapped
    // from now on, as if loaded at start, without entry points.
    void Inject(std::string_view fileName, std::string_view path);
    // Modules of the program's process, the image first.
    std::vector<HMODULE> ProgramModules() const;
    int LoadCount(std::string_view name) const;

private:
    struct Entry {
        SimulatedLibrary library;
        HMODULE handle;
        int loads;
    };
    Entry* Find(std::string_view name);
    Entry* Find(HMODULE module);  // a loaded library only
    const Entry* Find(std::string_view name) const;
    const Entry* Find(HMODULE module) const;

    const MachineFacts& m_facts;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_libraries;
};

}  // namespace zr::sim
