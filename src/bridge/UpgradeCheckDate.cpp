#include "bridge/UpgradeCheckDate.h"

#include <array>

#include "common/ResourceString.h"
#include "bridge/UpgradeAnswer.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr char kIniFile[] = "AS.ini";
constexpr char kIniSection[] = "Auto Upgrade";
// The date is read with room for ten characters and its zero; the endpoint's address with 1024.
constexpr DWORD kDateBytes = 11;
constexpr DWORD kUrlBytes = 1024;
// The date is read and written under the same key.
constexpr REGSAM kDateAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;

std::string ProductKeyPath() {
    return LoadResourceString(resources::IDS_PRODUCT_REGISTRY_KEY);
}

std::string DateValueName() {
    return LoadResourceString(resources::IDS_UPGRADE_CHECK_DATE);
}

// The product key under the local machine, else under the current user; null when neither opens.
HKEY OpenProductKey(REGSAM access) {
    const std::string path = ProductKeyPath();
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, path.c_str(), 0, access, &key) == ERROR_SUCCESS) {
            return key;
        }
    }
    return nullptr;
}

HKEY CreateProductKey(REGSAM access) {
    const std::string path = ProductKeyPath();
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                            nullptr, &key, nullptr) == ERROR_SUCCESS) {
            return key;
        }
    }
    return nullptr;
}

// A text value of at most `size` bytes with its zero; empty when it cannot be read.
std::string ReadText(HKEY key, const std::string& name, DWORD size) {
    std::string text(size, '\0');
    DWORD type = REG_NONE;
    DWORD length = size;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                         &length) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return {};
    }
    text.resize(length);
    return text.substr(0, text.find('\0'));
}

}  // namespace

UpgradeCheckDateStore UpgradeCheckDateStore::Open(std::string& storedDate) {
    storedDate.clear();
    if (const HKEY key = OpenProductKey(kDateAccess)) {
        storedDate = ReadText(key, DateValueName(), kDateBytes);
        RegCloseKey(key);
        return UpgradeCheckDateStore(true);
    }
    if (const HKEY key = CreateProductKey(kDateAccess)) {
        RegCloseKey(key);
        return UpgradeCheckDateStore(true);
    }
    std::array<char, kDateBytes> text{};
    GetPrivateProfileStringA(kIniSection, DateValueName().c_str(), "", text.data(), kDateBytes,
                             kIniFile);
    storedDate = text.data();
    return UpgradeCheckDateStore(false);
}

void UpgradeCheckDateStore::WriteNextCheck(const COleDateTime& now, std::int32_t delay) const {
    if (const std::optional<COleDateTime> next = NextCheckDate(now, delay)) {
        Write(*next);
    } else {
        Delete();
    }
}

void UpgradeCheckDateStore::Write(const COleDateTime& date) const {
    const std::string text = date.Format("%x");
    if (!m_useRegistry) {
        WritePrivateProfileStringA(kIniSection, DateValueName().c_str(), text.c_str(), kIniFile);
        return;
    }
    if (const HKEY key = OpenProductKey(kDateAccess)) {
        RegSetValueExA(key, DateValueName().c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
    }
}

void UpgradeCheckDateStore::Delete() const {
    if (!m_useRegistry) {
        WritePrivateProfileStringA(kIniSection, DateValueName().c_str(), nullptr, kIniFile);
        return;
    }
    if (const HKEY key = OpenProductKey(kDateAccess)) {
        RegDeleteValueA(key, DateValueName().c_str());
        RegCloseKey(key);
    }
}

std::string ReadUpgradeUrl() {
    const HKEY key = OpenProductKey(KEY_QUERY_VALUE);
    if (key == nullptr) {
        return {};
    }
    std::string url = ReadText(key, LoadResourceString(resources::IDS_UPGRADE_URL), kUrlBytes);
    RegCloseKey(key);
    return url;
}

}  // namespace zr
