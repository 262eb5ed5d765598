#include "platform/sim/CaseFolding.h"
#include "platform/sim/RegistryStore.h"
#include "platform/sim/HandleValues.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Kernel.h"
#include "platform/Registry.h"

namespace zr::sim {
namespace {

constexpr REGSAM kMaximumAllowed = 0x02000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kGenericExecute = 0x20000000;
constexpr REGSAM kWow64Views = 0x0300;  // KEY_WOW64_64KEY | KEY_WOW64_32KEY: one view here
// Refusals compare only the rights specific to keys: KEY_READ and KEY_WRITE share the standard
// right to read the key's security, which must not make a refused write refuse reading too.
constexpr REGSAM kSpecificRights = 0xFFFF;

REGSAM MapGenericRights(REGSAM access) {
    access &= ~kWow64Views;
    if ((access & GENERIC_READ) != 0 || (access & kGenericExecute) != 0) {
        access |= KEY_READ;
    }
    if ((access & GENERIC_WRITE) != 0) {
        access |= KEY_WRITE;
    }
    if ((access & kGenericAll) != 0) {
        access |= KEY_ALL_ACCESS;
    }
    return access & ~(GENERIC_READ | GENERIC_WRITE | kGenericAll | kGenericExecute);
}

std::string Hex(const std::vector<BYTE>& data) {
    std::string text;
    for (BYTE byte : data) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%s%02X", text.empty() ? "" : " ", byte);
        text += digits;
    }
    return text;
}

std::string TypeName(DWORD type) {
    switch (type) {
        case REG_NONE:
            return "REG_NONE";
        case REG_SZ:
            return "REG_SZ";
        case REG_EXPAND_SZ:
            return "REG_EXPAND_SZ";
        case REG_BINARY:
            return "REG_BINARY";
        case REG_DWORD:
            return "REG_DWORD";
        case REG_MULTI_SZ:
            return "REG_MULTI_SZ";
        case REG_QWORD:
            return "REG_QWORD";
        default:
            return "type " + std::to_string(type);
    }
}

}  // namespace

struct RegistryStore::Key {
    std::map<std::string, std::unique_ptr<Key>, IgnoringCaseLess> subkeys;
    std::map<std::string, RegistryValue, IgnoringCaseLess> values;
};

RegistryValue RegistryValue::String(std::string_view text) {
    RegistryValue value{REG_SZ, std::vector<BYTE>(text.begin(), text.end())};
    value.data.push_back(0);
    return value;
}

RegistryValue RegistryValue::Dword(DWORD number) {
    RegistryValue value{REG_DWORD, std::vector<BYTE>(sizeof number)};
    std::memcpy(value.data.data(), &number, sizeof number);
    return value;
}

std::string DescribeRegistryValue(const RegistryValue& value) {
    const std::string type = TypeName(value.type);
    if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && !value.data.empty()) {
        std::string text(value.data.begin(), value.data.end());
        text = text.substr(0, text.find('\0'));
        return type + " \"" + text + "\"";
    }
    if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, value.data.data(), sizeof number);
        char digits[16];
        std::snprintf(digits, sizeof digits, "0x%08X", number);
        return type + " " + digits;
    }
    return value.data.empty() ? type : type + " " + Hex(value.data);
}

RegistryStore::RegistryStore(ChangeRecorder recorder)
    : m_recorder(std::move(recorder)),
      m_localMachine(std::make_unique<Key>()),
      m_currentUser(std::make_unique<Key>()) {}

RegistryStore::~RegistryStore() = default;

// --- Paths -------------------------------------------------------------------------------------

std::optional<RegistryStore::KeyPath> RegistryStore::RootPath(HKEY root) {
    if (root == HKEY_LOCAL_MACHINE) {
        return KeyPath{Hive::LocalMachine, {}};
    }
    if (root == HKEY_CURRENT_USER) {
        return KeyPath{Hive::CurrentUser, {}};
    }
    if (root == HKEY_CLASSES_ROOT) {
        return KeyPath{Hive::LocalMachine, {"SOFTWARE", "Classes"}};
    }
    return std::nullopt;
}

RegistryStore::KeyPath RegistryStore::Below(KeyPath path, std::string_view subKey) {
    while (!subKey.empty()) {
        const std::size_t end = subKey.find('\\');
        const std::string_view name = subKey.substr(0, end);
        if (!name.empty()) {
            path.names.emplace_back(name);
        }
        if (end == std::string_view::npos) {
            break;
        }
        subKey.remove_prefix(end + 1);
    }
    return path;
}

std::string RegistryStore::Describe(const KeyPath& path) {
    std::string text = path.hive == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
    for (const std::string& name : path.names) {
        text += "\\" + name;
    }
    return text;
}

bool RegistryStore::IsAtOrBelow(const KeyPath& path, const KeyPath& ancestor) {
    if (path.hive != ancestor.hive || path.names.size() < ancestor.names.size()) {
        return false;
    }
    return std::equal(
        ancestor.names.begin(), ancestor.names.end(), path.names.begin(),
        [](const std::string& a, const std::string& b) { return EqualsIgnoringCase(a, b); });
}

RegistryStore::KeyPath RegistryStore::MachinePath(HKEY root, std::string_view keyPath) const {
    const std::optional<KeyPath> rootPath = RootPath(root);
    if (!rootPath) {
        std::fprintf(stderr, "RegistryStore: not a root key\n");
        std::abort();
    }
    return Below(*rootPath, keyPath);
}

RegistryStore::Key* RegistryStore::Find(const KeyPath& path) const {
    Key* key = path.hive == Hive::LocalMachine ? m_localMachine.get() : m_currentUser.get();
    for (const std::string& name : path.names) {
        auto found = key->subkeys.find(name);
        if (found == key->subkeys.end()) {
            return nullptr;
        }
        key = found->second.get();
    }
    return key;
}

RegistryStore::Key& RegistryStore::Make(const KeyPath& path) {
    Key* key = path.hive == Hive::LocalMachine ? m_localMachine.get() : m_currentUser.get();
    for (const std::string& name : path.names) {
        std::unique_ptr<Key>& child = key->subkeys[name];
        if (!child) {
            child = std::make_unique<Key>();
        }
        key = child.get();
    }
    return *key;
}

std::optional<DWORD> RegistryStore::RefusalFor(const KeyPath& path, REGSAM rights) const {
    for (const Refusal& refusal : m_refusals) {
        if ((refusal.rights & rights & kSpecificRights) != 0 && IsAtOrBelow(path, refusal.path)) {
            return refusal.error;
        }
    }
    return std::nullopt;
}

std::optional<DWORD> RegistryStore::FailureFor(const KeyPath& path, std::string_view name,
                                               ValueOperation operation) const {
    for (const ValueFailure& failure : m_valueFailures) {
        if (failure.operation == operation && EqualsIgnoringCase(failure.name, name) &&
            IsAtOrBelow(path, failure.path) && path.names.size() == failure.path.names.size()) {
            return failure.error;
        }
    }
    return std::nullopt;
}

// --- The machine's side ------------------------------------------------------------------------

void RegistryStore::CreateKey(HKEY root, std::string_view keyPath) {
    std::lock_guard lock(m_mutex);
    Make(MachinePath(root, keyPath));
}

void RegistryStore::SetValue(HKEY root, std::string_view keyPath, std::string_view name,
                             RegistryValue value) {
    std::lock_guard lock(m_mutex);
    Make(MachinePath(root, keyPath)).values[std::string(name)] = std::move(value);
}

void RegistryStore::DeleteKey(HKEY root, std::string_view keyPath) {
    std::lock_guard lock(m_mutex);
    KeyPath path = MachinePath(root, keyPath);
    if (path.names.empty()) {
        return;  // the hives themselves stay
    }
    const std::string name = path.names.back();
    path.names.pop_back();
    if (Key* parent = Find(path)) {
        parent->subkeys.erase(name);
    }
}

void RegistryStore::DeleteValue(HKEY root, std::string_view keyPath, std::string_view name) {
    std::lock_guard lock(m_mutex);
    if (Key* key = Find(MachinePath(root, keyPath))) {
        auto found = key->values.find(name);
        if (found != key->values.end()) {
            key->values.erase(found);
        }
    }
}

bool RegistryStore::KeyExists(HKEY root, std::string_view keyPath) const {
    std::lock_guard lock(m_mutex);
    return Find(MachinePath(root, keyPath)) != nullptr;
}

std::optional<RegistryValue> RegistryStore::Value(HKEY root, std::string_view keyPath,
                                                  std::string_view name) const {
    std::lock_guard lock(m_mutex);
    const Key* key = Find(MachinePath(root, keyPath));
    if (key == nullptr) {
        return std::nullopt;
    }
    auto found = key->values.find(name);
    if (found == key->values.end()) {
        return std::nullopt;
    }
    return found->second;
}

void RegistryStore::RefuseAccess(HKEY root, std::string_view keyPath, REGSAM rights, DWORD error) {
    std::lock_guard lock(m_mutex);
    m_refusals.push_back({MachinePath(root, keyPath), MapGenericRights(rights), error});
}

void RegistryStore::FailValue(HKEY root, std::string_view keyPath, std::string_view name,
                              ValueOperation operation, DWORD error) {
    std::lock_guard lock(m_mutex);
    m_valueFailures.push_back({MachinePath(root, keyPath), std::string(name), operation, error});
}

std::size_t RegistryStore::OpenKeyCount() const {
    std::lock_guard lock(m_mutex);
    return m_handles.size();
}

// --- The program's side ------------------------------------------------------------------------

LONG RegistryStore::Resolve(HKEY key, OpenKeyRecord& record) const {
    if (const std::optional<KeyPath> root = RootPath(key)) {
        // A root is always open; what may be done with it is what its refusals leave.
        REGSAM granted = KEY_ALL_ACCESS;
        for (REGSAM right = 1; right <= kSpecificRights; right <<= 1) {
            if (RefusalFor(*root, right)) {
                granted &= ~right;
            }
        }
        record = {*root, granted};
        return Find(*root) != nullptr ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    }
    auto found = m_handles.find(reinterpret_cast<ULONG_PTR>(key));
    if (found == m_handles.end()) {
        return ERROR_INVALID_HANDLE;
    }
    record = found->second;
    return Find(record.path) != nullptr ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

LONG RegistryStore::ReachValue(HKEY key, const std::string& name, REGSAM right,
                               ValueOperation operation, OpenKeyRecord& record) const {
    if (const LONG status = Resolve(key, record); status != ERROR_SUCCESS) {
        return status;
    }
    if ((record.granted & right) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    if (const std::optional<DWORD> failure = FailureFor(record.path, name, operation)) {
        return static_cast<LONG>(*failure);
    }
    return ERROR_SUCCESS;
}

HKEY RegistryStore::AddHandle(KeyPath path, REGSAM granted) {
    const ULONG_PTR value = m_nextHandle;
    m_nextHandle += 4;
    m_handles[value] = {std::move(path), granted};
    return HandleFromValue<HKEY>(value);
}

LONG RegistryStore::OpenKey(HKEY key, LPCSTR subKey, REGSAM access, HKEY* result) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    std::lock_guard lock(m_mutex);
    OpenKeyRecord parent{};
    if (const LONG status = Resolve(key, parent); status != ERROR_SUCCESS) {
        return status;
    }
    KeyPath path = Below(parent.path, subKey != nullptr ? subKey : "");
    if (Find(path) == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    const REGSAM requested = MapGenericRights(access);
    if ((requested & kMaximumAllowed) != 0) {
        REGSAM granted = KEY_ALL_ACCESS;
        for (REGSAM right = 1; right <= kSpecificRights; right <<= 1) {
            if (RefusalFor(path, right)) {
                granted &= ~right;
            }
        }
        if ((granted & kSpecificRights) == 0) {
            return static_cast<LONG>(
                RefusalFor(path, kSpecificRights).value_or(ERROR_ACCESS_DENIED));
        }
        *result = AddHandle(std::move(path), granted);
        return ERROR_SUCCESS;
    }
    if (const std::optional<DWORD> refusal = RefusalFor(path, requested)) {
        return static_cast<LONG>(*refusal);
    }
    *result = AddHandle(std::move(path), requested);
    return ERROR_SUCCESS;
}

LONG RegistryStore::OpenKeyWithMaximumAccess(HKEY key, LPCSTR subKey, HKEY* result) {
    return OpenKey(key, subKey, kMaximumAllowed, result);
}

LONG RegistryStore::CreateKey(HKEY key, LPCSTR subKey, REGSAM access, HKEY* result,
                              DWORD* disposition) {
    if (result == nullptr || subKey == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    std::lock_guard lock(m_mutex);
    OpenKeyRecord parent{};
    if (const LONG status = Resolve(key, parent); status != ERROR_SUCCESS) {
        return status;
    }
    KeyPath path = Below(parent.path, subKey);
    const REGSAM requested = MapGenericRights(access);
    if (const std::optional<DWORD> refusal = RefusalFor(path, requested)) {
        return static_cast<LONG>(*refusal);
    }
    const bool exists = Find(path) != nullptr;
    if (!exists) {
        // The new key is made in the deepest key that exists, which must allow it.
        KeyPath existing = path;
        while (Find(existing) == nullptr) {
            existing.names.pop_back();
        }
        if (const std::optional<DWORD> refusal = RefusalFor(existing, KEY_CREATE_SUB_KEY)) {
            return static_cast<LONG>(*refusal);
        }
        Make(path);
        m_recorder("RegCreateKeyExA", Describe(path), "", "created");
    }
    if (disposition != nullptr) {
        *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    }
    *result = AddHandle(std::move(path), requested);
    return ERROR_SUCCESS;
}

LONG RegistryStore::QueryValue(HKEY key, LPCSTR name, DWORD* type, BYTE* data, DWORD* dataSize) {
    if (data != nullptr && dataSize == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard lock(m_mutex);
    OpenKeyRecord record{};
    const std::string valueName = name != nullptr ? name : "";
    if (const LONG status =
            ReachValue(key, valueName, KEY_QUERY_VALUE, ValueOperation::Read, record);
        status != ERROR_SUCCESS) {
        return status;
    }
    const Key* found = Find(record.path);
    auto value = found->values.find(valueName);
    if (value == found->values.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    const auto size = static_cast<DWORD>(value->second.data.size());
    if (type != nullptr) {
        *type = value->second.type;
    }
    if (data != nullptr && *dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr) {
        std::copy(value->second.data.begin(), value->second.data.end(), data);
    }
    if (dataSize != nullptr) {
        *dataSize = size;
    }
    return ERROR_SUCCESS;
}

LONG RegistryStore::SetValue(HKEY key, LPCSTR name, DWORD type, const BYTE* data, DWORD dataSize) {
    if (data == nullptr && dataSize != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard lock(m_mutex);
    OpenKeyRecord record{};
    const std::string valueName = name != nullptr ? name : "";
    if (const LONG status =
            ReachValue(key, valueName, KEY_SET_VALUE, ValueOperation::Write, record);
        status != ERROR_SUCCESS) {
        return status;
    }
    Key& target = *Find(record.path);
    RegistryValue value{type, std::vector<BYTE>(data, data + dataSize)};
    auto existing = target.values.find(valueName);
    const std::string before =
        existing != target.values.end() ? DescribeRegistryValue(existing->second) : "";
    m_recorder("RegSetValueExA", Describe(record.path) + "\\" + valueName, before,
               DescribeRegistryValue(value));
    if (existing != target.values.end()) {
        existing->second = std::move(value);
    } else {
        target.values.emplace(valueName, std::move(value));
    }
    return ERROR_SUCCESS;
}

LONG RegistryStore::DeleteValue(HKEY key, LPCSTR name) {
    std::lock_guard lock(m_mutex);
    OpenKeyRecord record{};
    const std::string valueName = name != nullptr ? name : "";
    if (const LONG status =
            ReachValue(key, valueName, KEY_SET_VALUE, ValueOperation::Write, record);
        status != ERROR_SUCCESS) {
        return status;
    }
    Key& target = *Find(record.path);
    auto existing = target.values.find(valueName);
    if (existing == target.values.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    m_recorder("RegDeleteValueA", Describe(record.path) + "\\" + valueName,
               DescribeRegistryValue(existing->second), "");
    target.values.erase(existing);
    return ERROR_SUCCESS;
}

LONG RegistryStore::CloseKey(HKEY key) {
    if (RootPath(key)) {
        return ERROR_SUCCESS;
    }
    std::lock_guard lock(m_mutex);
    return m_handles.erase(reinterpret_cast<ULONG_PTR>(key)) == 1 ? ERROR_SUCCESS
                                                                  : ERROR_INVALID_HANDLE;
}

}  // namespace zr::sim
