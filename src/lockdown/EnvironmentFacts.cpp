#include "lockdown/EnvironmentFacts.h"

#include <string_view>

#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "platform/Runtime.h"

namespace zr::environment_facts {
namespace {

constexpr const char* kFirmwareKey = "HARDWARE\\DESCRIPTION\\System\\BIOS";

}  // namespace

void ReadProcessorIdentification(int leaf, int registers[4]) {
    ReadCpuId(leaf, registers);
}

std::string FirmwareValue(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kFirmwareKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    char text[256] = {};
    DWORD type = 0;
    DWORD size = sizeof text - 1;
    const LONG result =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return {};
    }
    return std::string(text, std::string_view(text, size).find('\0'));
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MachineKeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

bool LibraryLoaded(const char* name) {
    return GetModuleHandleA(name) != nullptr;
}

}  // namespace zr::environment_facts
