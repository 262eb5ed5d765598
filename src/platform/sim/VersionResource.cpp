#include "platform/sim/VersionResource.h"

#include <cstring>
#include <string_view>

#include "platform/sim/CaseFolding.h"

namespace zr::sim {
namespace {

// Layout: the magic text, the fixed file information, the translation, then the string table
// as zero-terminated name and value pairs, ended by an empty name.
constexpr char kMagic[4] = {'Z', 'R', 'V', 'I'};
constexpr DWORD kFixedSignature = 0xFEEF04BD;
constexpr DWORD kFixedStructureVersion = 0x00010000;
constexpr DWORD kFileFlagsMask = 0x3F;
constexpr DWORD kOsNtWindows32 = 0x00040004;
constexpr DWORD kFileTypeApplication = 1;
constexpr WORD kLanguageEnglishUs = 0x0409;
constexpr WORD kCodePageUnicode = 1200;
constexpr std::string_view kStringTable = "\\StringFileInfo\\040904b0\\";
constexpr std::string_view kTranslation = "\\VarFileInfo\\Translation";

constexpr std::size_t kFixedOffset = sizeof kMagic;
constexpr std::size_t kTranslationOffset = kFixedOffset + sizeof(VS_FIXEDFILEINFO);
constexpr std::size_t kStringsOffset = kTranslationOffset + sizeof(DWORD);

template <typename Value>
void Append(std::vector<BYTE>& block, const Value& value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    block.insert(block.end(), bytes, bytes + sizeof value);
}

}  // namespace

std::vector<BYTE> BuildVersionResource(WORD major, WORD minor, WORD build, WORD revision,
                                       const VersionStrings& strings) {
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = kFixedSignature;
    fixed.dwStrucVersion = kFixedStructureVersion;
    fixed.dwFileVersionMS = MAKELONG(minor, major);
    fixed.dwFileVersionLS = MAKELONG(revision, build);
    fixed.dwProductVersionMS = fixed.dwFileVersionMS;
    fixed.dwProductVersionLS = fixed.dwFileVersionLS;
    fixed.dwFileFlagsMask = kFileFlagsMask;
    fixed.dwFileOS = kOsNtWindows32;
    fixed.dwFileType = kFileTypeApplication;

    std::vector<BYTE> block(std::begin(kMagic), std::end(kMagic));
    Append(block, fixed);
    Append(block, MAKELONG(kLanguageEnglishUs, kCodePageUnicode));
    for (const auto& [name, value] : strings.entries) {
        block.insert(block.end(), name.begin(), name.end());
        block.push_back(0);
        block.insert(block.end(), value.begin(), value.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

bool QueryVersionResource(const void* block, const char* subBlock, void** value, UINT* length) {
    if (block == nullptr || subBlock == nullptr || value == nullptr || length == nullptr ||
        std::memcmp(block, kMagic, sizeof kMagic) != 0) {
        return false;
    }
    const auto* bytes = static_cast<const BYTE*>(block);
    const std::string_view query = subBlock;
    *length = 0;
    if (query == "\\" || query.empty()) {
        *value = const_cast<BYTE*>(bytes + kFixedOffset);
        *length = sizeof(VS_FIXEDFILEINFO);
        return true;
    }
    if (EqualsIgnoringCase(query, kTranslation)) {
        *value = const_cast<BYTE*>(bytes + kTranslationOffset);
        *length = sizeof(DWORD);
        return true;
    }
    if (query.size() <= kStringTable.size() ||
        !EqualsIgnoringCase(query.substr(0, kStringTable.size()), kStringTable)) {
        return false;
    }
    const std::string_view wanted = query.substr(kStringTable.size());
    const char* entry = reinterpret_cast<const char*>(bytes + kStringsOffset);
    while (*entry != '\0') {
        const std::string_view name = entry;
        const char* text = entry + name.size() + 1;
        const std::string_view valueText = text;
        if (EqualsIgnoringCase(name, wanted)) {
            *value = const_cast<char*>(text);
            *length = static_cast<UINT>(valueText.size() + 1);
            return true;
        }
        entry = text + valueText.size() + 1;
    }
    return false;
}

}  // namespace zr::sim
