#include "app/DocumentMode.h"

#include <cstring>

#include "platform/Kernel.h"
#include "platform/Registry.h"

namespace zr {
namespace {

constexpr DWORD kPathRoom = 1024;
constexpr DWORD kValueRoom = 256;

// The file name part of the program's path, as the control looks its entry up.
std::string ProgramFileName() {
    char path[kPathRoom] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, kPathRoom);
    if (length == 0 || length >= kPathRoom) {
        return {};
    }
    const std::string full(path, length);
    const std::size_t separator = full.find_last_of("\\/");
    return separator == std::string::npos ? full : full.substr(separator + 1);
}

std::optional<DocumentModeState::Value> ReadValue(HKEY key, const std::string& name) {
    DocumentModeState::Value value{0, std::vector<BYTE>(kValueRoom)};
    DWORD size = kValueRoom;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &value.type, value.data.data(), &size) !=
        static_cast<LONG>(ERROR_SUCCESS)) {
        return std::nullopt;
    }
    value.data.resize(size);
    return value;
}

bool AsksForEdgeMode(const std::optional<DocumentModeState::Value>& value) {
    if (!value || value->type != REG_DWORD || value->data.size() != sizeof(DWORD)) {
        return false;
    }
    DWORD mode = 0;
    std::memcpy(&mode, value->data.data(), sizeof mode);
    return mode == kEdgeDocumentMode;
}

}  // namespace

void ApplyDocumentMode(DocumentModeState& state) {
    state = {};
    const std::string name = ProgramFileName();
    if (name.empty()) {
        return;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                        nullptr) != static_cast<LONG>(ERROR_SUCCESS)) {
        return;
    }
    std::optional<DocumentModeState::Value> previous = ReadValue(key, name);
    if (!AsksForEdgeMode(previous)) {
        const DWORD mode = kEdgeDocumentMode;
        if (RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode),
                           sizeof mode) == static_cast<LONG>(ERROR_SUCCESS)) {
            state.valueName = name;
            state.previous = std::move(previous);
        }
    }
    RegCloseKey(key);
}

void RestoreDocumentMode(DocumentModeState& state) {
    if (state.valueName.empty()) {
        return;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, KEY_SET_VALUE, &key) ==
        static_cast<LONG>(ERROR_SUCCESS)) {
        if (state.previous) {
            RegSetValueExA(key, state.valueName.c_str(), 0, state.previous->type,
                           state.previous->data.data(),
                           static_cast<DWORD>(state.previous->data.size()));
        } else {
            RegDeleteValueA(key, state.valueName.c_str());
        }
        RegCloseKey(key);
    }
    state = {};
}

}  // namespace zr
