#include "app/PlatformProbes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/FormatText.h"
#include "platform/Registry.h"
#include "platform/Runtime.h"

namespace zr {
namespace {

constexpr const char* kEngineKey = "SOFTWARE\\Microsoft\\Internet Explorer";
constexpr DWORD kVersionValueRoom = 1024;
constexpr int kModulePathRoom = MAX_PATH;
constexpr LONG kSuccess = ERROR_SUCCESS;
constexpr LONG kValueAbsent = ERROR_FILE_NOT_FOUND;

// Reads the value as text (up to its first zero byte); the registry's answer.
LONG ReadTextValue(HKEY key, const char* name, std::string& text) {
    std::vector<char> buffer(kVersionValueRoom, '\0');
    DWORD size = kVersionValueRoom;
    DWORD type = 0;
    const LONG result =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (result == kSuccess) {
        // A value stored without its terminating zero still ends inside the buffer.
        const std::size_t length = std::min<std::size_t>(size, kVersionValueRoom);
        text.assign(buffer.data(), strnlen(buffer.data(), length));
    }
    return result;
}

// "major.minor" of a dotted version text: its first two fields; a single field gives "major.".
std::string MajorMinor(const std::string& version) {
    const std::size_t firstDot = version.find('.');
    const std::string major = version.substr(0, firstDot);
    std::string minor;
    if (firstDot != std::string::npos) {
        minor = version.substr(firstDot + 1);
        minor = minor.substr(0, minor.find('.'));
    }
    return FormatText("%s.%s", major.c_str(), minor.c_str());
}

bool ProbeRegistry(std::string& ieVersion) {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, kEngineKey, &key) != kSuccess &&
        RegOpenKeyA(HKEY_CURRENT_USER, kEngineKey, &key) != kSuccess) {
        return false;
    }
    std::string version;
    LONG result = ReadTextValue(key, "svcVersion", version);
    if (result == kValueAbsent) {
        result = ReadTextValue(key, "Version", version);
    }
    const bool read = result == kSuccess;
    if (read) {
        ieVersion = MajorMinor(version);
    }
    RegCloseKey(key);
    return read;
}

bool ProbeShellLibrary(std::string& ieVersion) {
    const HMODULE library = LoadLibraryA("shdocvw.dll");
    if (library == nullptr) {
        return false;
    }
    bool found = false;
    if (const auto dllGetVersion =
            FunctionCast<DllGetVersionProc>(GetProcAddress(library, "DllGetVersion"))) {
        DLLVERSIONINFO info{};
        info.cbSize = sizeof info;
        if (SUCCEEDED(dllGetVersion(&info))) {
            ieVersion = FormatText("%ld.%ld", static_cast<long>(info.dwMajorVersion),
                                   static_cast<long>(info.dwMinorVersion));
            found = true;
        }
    }
    FreeLibrary(library);
    return found;
}

std::string EnglishLocaleName(LCID locale, LCTYPE type) {
    const int size = GetLocaleInfoA(locale, type, nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    if (GetLocaleInfoA(locale, type, buffer.data(), size) <= 0) {
        return {};
    }
    return std::string(buffer.data());
}

}  // namespace

bool ProbeEngineVersion(std::string& ieVersion) {
    return ProbeRegistry(ieVersion) || ProbeShellLibrary(ieVersion);
}

bool ProbeOsVersion(OSVERSIONINFOEXA& record) {
    record = OSVERSIONINFOEXA{};
    record.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    // The extended record begins with the basic one, as on Windows.
    auto* basic = reinterpret_cast<OSVERSIONINFOA*>(&record);
    if (GetVersionExA(basic)) {
        return true;
    }
    record.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    return GetVersionExA(basic) != FALSE;
}

std::string GetFileVersionText() {
    char path[kModulePathRoom + 1] = {};
    if (GetModuleFileNameA(nullptr, path, kModulePathRoom) == 0) {
        return {};
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0) {
        return {};
    }
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoA(path, handle, size, block.data())) {
        return {};
    }
    void* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", &fixed, &length) || fixed == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return {};
    }
    VS_FIXEDFILEINFO info{};
    std::memcpy(&info, fixed, sizeof info);
    return FormatText("%d.%d.%d.%d", static_cast<int>(info.dwFileVersionMS >> 16),
                      static_cast<int>(info.dwFileVersionMS & 0xFFFF),
                      static_cast<int>(info.dwFileVersionLS >> 16),
                      static_cast<int>(info.dwFileVersionLS & 0xFFFF));
}

ScopedLocale::ScopedLocale(int category, LCID locale) : m_category(category) {
    const char* previous = zr::setlocale(category, nullptr);
    m_hadPrevious = previous != nullptr;
    if (m_hadPrevious) {
        m_previous = previous;
    }
    const std::string language = EnglishLocaleName(locale, LOCALE_SENGLANGUAGE);
    const std::string country = EnglishLocaleName(locale, LOCALE_SENGCOUNTRY);
    zr::setlocale(category, (language + "_" + country).c_str());
}

ScopedLocale::~ScopedLocale() {
    if (m_hadPrevious) {
        zr::setlocale(m_category, m_previous.c_str());
    }
}

}  // namespace zr
