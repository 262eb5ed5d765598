// The environment checks' machine facts for the smoke build of the Windows program, answered
// from "zeruru-smoke-facts.txt" beside the program instead of from the machine: build machines
// are virtual machines, on which the real checks refuse to start. Linked into zeruru-smoke.exe in
// place of lockdown/EnvironmentFacts.cpp; the shipped zeruru.exe has no such file name.
//
// The file has one fact a line, "name=value":
//   hypervisor=KVMKVMKVM            the hypervisor's vendor (no line: no hypervisor bit)
//   firmware.SystemManufacturer=... a firmware value
//   file=C:\...  key=SYSTEM\...  library=name.dll   present files, machine keys, libraries
// A missing file answers as an ordinary PC: nothing found.
#include <map>
#include <string>
#include <vector>

#include "lockdown/EnvironmentFacts.h"
#include "platform/Kernel.h"

namespace zr::environment_facts {
namespace {

constexpr const char* kFactsFile = "zeruru-smoke-facts.txt";

struct SmokeFacts {
    std::string hypervisor;
    std::map<std::string, std::string> firmware;
    std::vector<std::string> files;
    std::vector<std::string> keys;
    std::vector<std::string> libraries;
};

std::string FactsPath() {
    char module[512] = {};
    const DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    std::string path(module, length);
    const std::size_t slash = path.find_last_of('\\');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kFactsFile;
}

std::string ReadAll(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        content.append(buffer, read);
    }
    CloseHandle(file);
    return content;
}

SmokeFacts LoadSmokeFacts() {
    SmokeFacts facts;
    const std::string content = ReadAll(FactsPath());
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end;
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (name == "hypervisor") {
            facts.hypervisor = value;
        } else if (name.starts_with("firmware.")) {
            facts.firmware[name.substr(9)] = value;
        } else if (name == "file") {
            facts.files.push_back(value);
        } else if (name == "key") {
            facts.keys.push_back(value);
        } else if (name == "library") {
            facts.libraries.push_back(value);
        }
    }
    return facts;
}

const SmokeFacts& Facts() {
    static const SmokeFacts facts = LoadSmokeFacts();
    return facts;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    for (const std::string& entry : list) {
        if (entry == item) {
            return true;
        }
    }
    return false;
}

int RegisterOf(const std::string& text, std::size_t offset) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 4 && offset + i < text.size(); ++i) {
        value |= static_cast<unsigned>(static_cast<unsigned char>(text[offset + i])) << (8 * i);
    }
    return static_cast<int>(value);
}

}  // namespace

void ReadProcessorIdentification(int leaf, int registers[4]) {
    for (int i = 0; i < 4; ++i) {
        registers[i] = 0;
    }
    const std::string& vendor = Facts().hypervisor;
    if (vendor.empty()) {
        return;
    }
    if (leaf == 1) {
        registers[2] = static_cast<int>(0x80000000u);  // the hypervisor bit
    } else if (leaf == 0x40000000) {
        registers[1] = RegisterOf(vendor, 0);
        registers[2] = RegisterOf(vendor, 4);
        registers[3] = RegisterOf(vendor, 8);
    }
}

std::string FirmwareValue(const char* name) {
    const auto found = Facts().firmware.find(name);
    return found == Facts().firmware.end() ? std::string() : found->second;
}

bool FileExists(const std::string& path) {
    return Contains(Facts().files, path);
}

bool MachineKeyExists(const std::string& path) {
    return Contains(Facts().keys, path);
}

bool LibraryLoaded(const char* name) {
    return Contains(Facts().libraries, name);
}

}  // namespace zr::environment_facts
