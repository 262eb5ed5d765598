// The machine's side the lockdown relies on: registry value types and error codes (an absent
// value is not a refused one), process snapshots and image names, the temporary folder and its
// files.
#include <cstring>
#include <sstream>
#include <string>

#include "Conformance.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"

namespace zr::conformance {
namespace {

using MachineTest = ConformanceTest;

// Takes what follows the last backslash: "C:\x\a.exe" gives "a.exe". With no backslash, npos + 1
// wraps to 0 and the whole path comes back.
std::string FileNameOf(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1);
}

// Lowers ASCII letters only, so image names compare without regard to case and without depending
// on the locale.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// A key of the current user's that no other run uses.
std::string ScratchKey() {
    std::ostringstream key;
    // Runs at the same time differ by process id, so they do not share a key.
    key << "Software\\Zeruru Conformance\\run " << GetCurrentProcessId() << '-' << GetTickCount();
    return key.str();
}

TEST_F(MachineTest, RegistryValuesKeepTheirTypesAndAnAbsentValueIsNotARefusedOne) {
    const std::string path = ScratchKey();
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    // A brand-new key is what makes the absent-value check below meaningful; an existing key could
    // already hold the value.
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);

    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // A value never written gives ERROR_FILE_NOT_FOUND, which is distinct from the
    // ERROR_ACCESS_DENIED checked further down.
    EXPECT_EQ(RegQueryValueExA(key, "HideFastUserSwitching", nullptr, &type,
                               reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);

    const DWORD one = 1;
    ASSERT_EQ(RegSetValueExA(key, "HideFastUserSwitching", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&one), sizeof one),
              ERROR_SUCCESS);
    // size is both input and output, so it is reset to the buffer's capacity before each query.
    size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(key, "HideFastUserSwitching", nullptr, &type,
                               reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 1u);

    // The same name as text: read into four bytes it is too long, and its type says so.
    const char text[] = "yes please";
    ASSERT_EQ(RegSetValueExA(key, "HideFastUserSwitching", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    size = sizeof value;
    // "yes please" plus its terminator is 11 bytes, more than the 4-byte DWORD. The query fails
    // with ERROR_MORE_DATA but still reports REG_SZ and the 11 bytes needed.
    EXPECT_EQ(RegQueryValueExA(key, "HideFastUserSwitching", nullptr, &type,
                               reinterpret_cast<BYTE*>(&value), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, sizeof text);
    // A null data pointer asks only for the size; that succeeds and gives the same 11.
    size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "HideFastUserSwitching", nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof text);

    EXPECT_EQ(RegDeleteValueA(key, "HideFastUserSwitching"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "HideFastUserSwitching"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // A key opened to be read refuses a write: access denied, not "not found".
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &readOnly),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(readOnly, "HideFastUserSwitching", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&one), sizeof one),
              ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);

    HKEY missing = nullptr;
    // A subkey that was never created is not found, unlike the write that was refused above.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (path + "\\missing").c_str(), 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(MachineTest, TheSnapshotNamesEachProcessByItsImageFileName) {
    const HWND other = StartOtherProgram();
    ASSERT_NE(other, nullptr);
    DWORD otherId = 0;
    GetWindowThreadProcessId(other, &otherId);
    char ownPath[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, ownPath, MAX_PATH), 0u);

    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    // dwSize must be set before Process32First, or the walk fails at once.
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool foundOwn = false;
    bool foundOther = false;
    // Each process in the snapshot is visited. szExeFile holds the bare image file name, compared
    // case-insensitively with the file part of this test's own module path.
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) {
            foundOwn = true;
            EXPECT_EQ(Lower(entry.szExeFile), Lower(FileNameOf(ownPath)));
        }
        if (entry.th32ProcessID == otherId) {
            foundOther = true;
            EXPECT_EQ(Lower(entry.szExeFile), kOtherImageName);
        }
    }
    // Once the loop has ended, one more Process32Next also fails, and it sets ERROR_NO_MORE_FILES.
    EXPECT_FALSE(Process32Next(snapshot, &entry));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    CloseHandle(snapshot);
    EXPECT_TRUE(foundOwn);
    EXPECT_TRUE(foundOther);
}

TEST_F(MachineTest, AnotherProcessGivesItsImagePathAndCanBeEnded) {
    const HWND other = StartOtherProgram();
    ASSERT_NE(other, nullptr);
    DWORD otherId = 0;
    GetWindowThreadProcessId(other, &otherId);
    const HANDLE query = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, otherId);
    ASSERT_NE(query, nullptr);
    // GetProcessImageFileNameA is looked up in PSAPI.DLL at run time rather than linked.
    const HMODULE psapi = LoadLibraryA("PSAPI.DLL");
    ASSERT_NE(psapi, nullptr);
    const auto imageFileName = FunctionCast<GetProcessImageFileNameAProc>(
        GetProcAddress(psapi, "GetProcessImageFileNameA"));
    ASSERT_NE(imageFileName, nullptr);
    char path[MAX_PATH] = {};
    ASSERT_GT(imageFileName(query, path, MAX_PATH), 0u);
    const std::string image(path);
    // The device form: "\Device\HarddiskVolume<n>\...\zr-conformance-helper.exe".
    EXPECT_EQ(image.rfind("\\Device\\", 0), 0u) << image;
    // Only the file part is compared, since the volume part varies.
    EXPECT_EQ(Lower(FileNameOf(image)), kOtherImageName);
    CloseHandle(query);
    FreeLibrary(psapi);

    // The last error is cleared first, so the check sees the code set by this call alone; process
    // id 0 is refused as an invalid parameter.
    SetLastError(0);
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    const HANDLE ender = OpenProcess(PROCESS_TERMINATE, FALSE, otherId);
    ASSERT_NE(ender, nullptr);
    EXPECT_TRUE(TerminateProcess(ender, 0));
    CloseHandle(ender);
    // The window ceasing to be a window shows the ended process is gone; the wait is longer than
    // the 2000 ms default.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(other); }, 5000));
}

TEST_F(MachineTest, TheTemporaryFolderTakesALogThatGrowsLineByLine) {
    char folder[MAX_PATH] = {};
    // The returned length excludes the terminator, and the path ends in a backslash, so a file
    // name can be appended directly.
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    ASSERT_GT(length, 0u);
    ASSERT_EQ(folder[length - 1], '\\');
    const DWORD attributes = GetFileAttributesA(folder);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);

    const std::string path =
        std::string(folder) + "zr-conformance-" + std::to_string(GetTickCount()) + ".log";
    // Each call opens the file anew, as a log written line by line would. OPEN_ALWAYS makes the
    // file the first time, and moving the pointer to the end makes each line add to the content
    // rather than overwrite it.
    auto append = [&path](const char* line) {
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // The error is read at once, before later calls change it. After a successful OPEN_ALWAYS
        // it is ERROR_ALREADY_EXISTS when the file was there and 0 when it was just made.
        const DWORD error = GetLastError();
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        SetFilePointer(file, 0, nullptr, FILE_END);
        DWORD written = 0;
        EXPECT_TRUE(
            WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr));
        CloseHandle(file);
        return error;
    };
    EXPECT_EQ(append("first\r\n"), ERROR_SUCCESS);  // made: no error
    EXPECT_EQ(append("second\r\n"), ERROR_ALREADY_EXISTS);

    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // One byte is kept back so at most 63 bytes are read; the two lines take 15 bytes (7 plus 8).
    char content[64] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, content, sizeof content - 1, &read, nullptr));
    EXPECT_EQ(std::string(content, read), "first\r\nsecond\r\n");
    EXPECT_EQ(GetFileSize(file, nullptr), read);
    CloseHandle(file);

    EXPECT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing folder on the way gives ERROR_PATH_NOT_FOUND even with OPEN_ALWAYS, which creates
    // only the file and never a folder.
    const std::string nowhere = std::string(folder) + "no such folder\\x.log";
    EXPECT_EQ(CreateFileA(nowhere.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
}  // namespace zr::conformance
