// The simulated registry: the local machine's and the current user's hives (the classes root is
// the local machine's SOFTWARE\Classes, as on Windows), keys with typed values, open key handles
// with the access they were granted, and refusals that a test sets per key and per access.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "platform/sim/CaseFolding.h"
#include "platform/sim/ChangeRecorder.h"

namespace zr::sim {

struct RegistryValue {
    DWORD type;
    std::vector<BYTE> data;

    static RegistryValue String(std::string_view text);  // REG_SZ with its terminating zero
    static RegistryValue Dword(DWORD value);
    bool operator==(const RegistryValue&) const = default;
};

// "REG_DWORD 0x00000001", "REG_SZ \"text\"", ...: how the journal shows a value.
std::string DescribeRegistryValue(const RegistryValue& value);

enum class ValueOperation { Read, Write };

class RegistryStore {
public:
    explicit RegistryStore(ChangeRecorder recorder);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // --- The machine's side: set up and inspected by tests and scenarios, never journaled ------
    void CreateKey(HKEY root, std::string_view keyPath);
    void SetValue(HKEY root, std::string_view keyPath, std::string_view name, RegistryValue value);
    void DeleteKey(HKEY root, std::string_view keyPath);  // with everything below it
    void DeleteValue(HKEY root, std::string_view keyPath, std::string_view name);
    bool KeyExists(HKEY root, std::string_view keyPath) const;
    std::optional<RegistryValue> Value(HKEY root, std::string_view keyPath,
                                       std::string_view name) const;
    // Opening a key at or below keyPath with any of `rights` fails with `error`.
    void RefuseAccess(HKEY root, std::string_view keyPath, REGSAM rights,
                      DWORD error = ERROR_ACCESS_DENIED);
    // Reading or writing (setting, deleting) one value fails with `error`.
    void FailValue(HKEY root, std::string_view keyPath, std::string_view name,
                   ValueOperation operation, DWORD error);
    // Keys the program opened and has not closed yet.
    std::size_t OpenKeyCount() const;

    // --- The program's side: the seam's Reg* functions; changes are journaled -----------------
    LONG OpenKey(HKEY key, LPCSTR subKey, REGSAM access, HKEY* result);
    // Opens with every right the caller has (RegOpenKeyA).
    LONG OpenKeyWithMaximumAccess(HKEY key, LPCSTR subKey, HKEY* result);
    LONG CreateKey(HKEY key, LPCSTR subKey, REGSAM access, HKEY* result, DWORD* disposition);
    LONG QueryValue(HKEY key, LPCSTR name, DWORD* type, BYTE* data, DWORD* dataSize);
    LONG SetValue(HKEY key, LPCSTR name, DWORD type, const BYTE* data, DWORD dataSize);
    LONG DeleteValue(HKEY key, LPCSTR name);
    LONG CloseKey(HKEY key);

private:
    struct Key;
    enum class Hive { LocalMachine, CurrentUser };
    // A key's place: its hive and the names of the keys down to it.
    struct KeyPath {
        Hive hive;
        std::vector<std::string> names;
    };
    struct OpenKeyRecord {
        KeyPath path;
        REGSAM granted;
    };
    struct Refusal {
        KeyPath path;
        REGSAM rights;
        DWORD error;
    };
    struct ValueFailure {
        KeyPath path;
        std::string name;
        ValueOperation operation;
        DWORD error;
    };

    static std::optional<KeyPath> RootPath(HKEY root);
    static KeyPath Below(KeyPath path, std::string_view subKey);
    static std::string Describe(const KeyPath& path);
    static bool IsAtOrBelow(const KeyPath& path, const KeyPath& ancestor);

    KeyPath MachinePath(HKEY root, std::string_view keyPath) const;
    Key* Find(const KeyPath& path) const;
    Key& Make(const KeyPath& path);
    std::optional<DWORD> RefusalFor(const KeyPath& path, REGSAM rights) const;
    std::optional<DWORD> FailureFor(const KeyPath& path, std::string_view name,
                                    ValueOperation operation) const;
    // The key a handle names (a root or an open key) and the rights it carries.
    LONG Resolve(HKEY key, OpenKeyRecord& record) const;
    // Resolves the key and checks that the handle may reach the value with `right`.
    LONG ReachValue(HKEY key, const std::string& name, REGSAM right, ValueOperation operation,
                    OpenKeyRecord& record) const;
    HKEY AddHandle(KeyPath path, REGSAM granted);

    ChangeRecorder m_recorder;
    mutable std::mutex m_mutex;
    std::unique_ptr<Key> m_localMachine;
    std::unique_ptr<Key> m_currentUser;
    std::map<ULONG_PTR, OpenKeyRecord> m_handles;
    ULONG_PTR m_nextHandle = 0x1A4;
    std::vector<Refusal> m_refusals;
    std::vector<ValueFailure> m_valueFailures;
};

}  // namespace zr::sim
