// Versions in the seam: the operating system's version record (GetVersionExA) and files'
// version resources (version.dll). The program's own image carries the program's version.
#include <cstring>
#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"
#include "platform/sim/VersionResource.h"
#include "platform/sim/WindowsPath.h"
#include "resources/Resources.h"

namespace zr {
namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The version resource of a file, or the error GetFileVersionInfoSizeA reports for it.
std::vector<BYTE> VersionResourceOf(LPCSTR fileName, DWORD& error) {
    sim::Machine& machine = sim::Desktop::Current().machine();
    const sim::ProgramFacts& program = machine.facts().program;
    const sim::ParsedPath wanted = sim::ParseWindowsPath(fileName, program.currentDirectory);
    const sim::ParsedPath image = sim::ParseWindowsPath(program.imagePath, "C:\\");
    if (wanted.error == ERROR_SUCCESS && wanted.path.Key() == image.path.Key()) {
        if (!program.hasVersionResource) {
            error = ERROR_RESOURCE_TYPE_NOT_FOUND;
            return {};
        }
        const resources::FileVersion version = resources::GetFileVersion();
        const std::string text =
            std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
            std::to_string(version.build) + "." + std::to_string(version.revision);
        return sim::BuildVersionResource(version.major, version.minor, version.build,
                                         version.revision,
                                         {{{"CompanyName", "Ardentis Computing"},
                                           {"FileDescription", "Ardentis Zeruru"},
                                           {"FileVersion", text},
                                           {"OriginalFilename", "zeruru.exe"},
                                           {"ProductName", "Ardentis Zeruru"},
                                           {"ProductVersion", text}}});
    }
    // Other files of this machine carry no version resource.
    DWORD attributes = 0;
    error = machine.files().Attributes(fileName, &attributes);
    if (error == ERROR_SUCCESS) {
        error = ERROR_RESOURCE_TYPE_NOT_FOUND;
    }
    return {};
}

}  // namespace

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (info == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const sim::OsVersionFacts& facts = sim::Desktop::Current().machine().facts().osVersion;
    const DWORD size = info->dwOSVersionInfoSize;
    if (size != sizeof(OSVERSIONINFOA) && size != sizeof(OSVERSIONINFOEXA)) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    if (size == sizeof(OSVERSIONINFOEXA) && facts.refusesExtendedRecord) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    info->dwMajorVersion = facts.major;
    info->dwMinorVersion = facts.minor;
    info->dwBuildNumber = facts.build;
    info->dwPlatformId = facts.platformId;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    std::strncpy(info->szCSDVersion, facts.servicePack.c_str(), sizeof info->szCSDVersion - 1);
    if (size == sizeof(OSVERSIONINFOEXA)) {
        auto* extended = reinterpret_cast<OSVERSIONINFOEXA*>(info);
        extended->wServicePackMajor = facts.servicePackMajor;
        extended->wServicePackMinor = facts.servicePackMinor;
        extended->wSuiteMask = facts.suiteMask;
        extended->wProductType = facts.productType;
        extended->wReserved = 0;
    }
    return TRUE;
}

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle) {
    if (handle != nullptr) {
        *handle = 0;
    }
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD error = ERROR_SUCCESS;
    const std::vector<BYTE> block = VersionResourceOf(fileName, error);
    if (block.empty()) {
        SetLastError(error);
        return 0;
    }
    return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD /*handle*/, DWORD size, LPVOID data) {
    if (fileName == nullptr || data == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    DWORD error = ERROR_SUCCESS;
    const std::vector<BYTE> block = VersionResourceOf(fileName, error);
    if (block.empty()) {
        return Fail(error);
    }
    if (size < block.size()) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(data, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
    if (!sim::QueryVersionResource(block, subBlock, buffer, length)) {
        return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
    }
    return TRUE;
}

}  // namespace zr
