#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

constexpr const char* kTempFolder = "C:\\Users\\candidate\\AppData\\Local\\Temp\\";
constexpr const char* kLogPath = "C:\\Users\\candidate\\AppData\\Local\\Temp\\ASB_070326.log";

class FileTest : public ::testing::Test {
protected:
    sim::FileSystem& files() { return desktop.machine().files(); }

    static HANDLE Open(const char* path, DWORD access, DWORD share, DWORD disposition) {
        return CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }

    static void Append(const char* path, const std::string& text) {
        HANDLE file = Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SetFilePointer(file, 0, nullptr, FILE_END);
        DWORD written = 0;
        ASSERT_TRUE(
            WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
        EXPECT_EQ(written, text.size());
        CloseHandle(file);
    }

    // Opens the file and expects the open to fail with `error`.
    static void ExpectRefused(const char* path, DWORD access, DWORD share, DWORD disposition,
                              DWORD error) {
        SetLastError(0);
        HANDLE file = Open(path, access, share, disposition);
        EXPECT_EQ(file, INVALID_HANDLE_VALUE) << path;
        EXPECT_EQ(GetLastError(), error) << path;
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }

    sim::Desktop desktop;
};

TEST_F(FileTest, CreatesAppendsAndReadsThroughWindowsPaths) {
    Append(kLogPath, "first line\r\n");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);  // it did not exist
    Append("c:/users/CANDIDATE/appdata/local/temp/asb_070326.LOG", "second line\r\n");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // The lines are in one real file, under the name it was created with.
    const std::filesystem::path real = files().RealPath(kLogPath);
    EXPECT_EQ(real.filename(), "ASB_070326.log");
    EXPECT_EQ(files().ReadContent(kLogPath), "first line\r\nsecond line\r\n");

    HANDLE file = Open(kLogPath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 25u);
    char buffer[64] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, 10, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "first line");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 15u);
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));  // end of file
    EXPECT_EQ(read, 0u);
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));  // opened for reading only
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReadFile(file, buffer, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileTest, AppendOnlyAccessWritesAtTheEndWhateverThePosition) {
    files().WriteContent(kLogPath, "abc");
    HANDLE file = Open(kLogPath, FILE_APPEND_DATA, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "def", 3, &written, nullptr));
    CloseHandle(file);
    EXPECT_EQ(files().ReadContent(kLogPath), "abcdef");

    // Moving past the end and writing fills the gap with zeros; no position before the start.
    file = Open(kLogPath, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SetFilePointer(file, 8, nullptr, FILE_BEGIN), 8u);
    ASSERT_TRUE(WriteFile(file, "!", 1, &written, nullptr));
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    CloseHandle(file);
    EXPECT_EQ(files().ReadContent(kLogPath), std::string("abcdef\0\0!", 9));
}

TEST_F(FileTest, SharingModesAreEnforcedBetweenOpenHandles) {
    files().WriteContent(kLogPath, "text");
    // A writer that shares nothing keeps every other opener out.
    HANDLE exclusive = Open(kLogPath, GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    ExpectRefused(kLogPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                  ERROR_SHARING_VIOLATION);
    ExpectRefused(kLogPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS,
                  ERROR_SHARING_VIOLATION);
    CloseHandle(exclusive);

    // A reader that shares reading admits readers but not writers; a second reader must share
    // reading in turn.
    HANDLE reader = Open(kLogPath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE second = Open(kLogPath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    CloseHandle(second);
    ExpectRefused(kLogPath, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, ERROR_SHARING_VIOLATION);
    ExpectRefused(kLogPath, GENERIC_READ, 0, OPEN_EXISTING, ERROR_SHARING_VIOLATION);
    // Deleting needs every open handle to share deletion.
    EXPECT_FALSE(DeleteFileA(kLogPath));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(reader);
    EXPECT_EQ(files().OpenFileCount(), 0u);
    EXPECT_TRUE(DeleteFileA(kLogPath));
}

TEST_F(FileTest, FilesLockedByAnotherProgram) {
    files().WriteContent(kLogPath, "being written");
    const sim::FileId lock = files().HoldOpenByAnotherProgram(kLogPath, GENERIC_WRITE, 0);
    ExpectRefused(kLogPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                  ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(DeleteFileA(kLogPath));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    files().Release(lock);
    HANDLE file = Open(kLogPath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

TEST_F(FileTest, DeletingAnOpenFileWaitsForItsLastHandle) {
    files().WriteContent(kLogPath, "abc");
    HANDLE file = Open(kLogPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(DeleteFileA(kLogPath));
    // The file is still readable through its handle but cannot be opened again.
    char buffer[4] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, buffer, 3, &read, nullptr));
    EXPECT_EQ(read, 3u);
    ExpectRefused(kLogPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING,
                  ERROR_ACCESS_DENIED);
    CloseHandle(file);
    EXPECT_FALSE(files().Exists(kLogPath));
    EXPECT_EQ(GetFileAttributesA(kLogPath), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, ReadOnlyFilesAndUnwritableFoldersRefuseChanges) {
    files().WriteContent(kLogPath, "kept");
    files().SetReadOnly(kLogPath, true);
    EXPECT_EQ(GetFileAttributesA(kLogPath), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    ExpectRefused(kLogPath, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, ERROR_ACCESS_DENIED);
    ExpectRefused(kLogPath, GENERIC_WRITE, 0, CREATE_ALWAYS, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFileA(kLogPath));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE reader = Open(kLogPath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);  // reading is fine
    CloseHandle(reader);
    EXPECT_EQ(files().ReadContent(kLogPath), "kept");

    // The program's own folder is not the user's to change.
    const char* beside = "C:\\Program Files\\Ardentis Zeruru\\settings.ini";
    ExpectRefused(beside, GENERIC_WRITE, 0, CREATE_ALWAYS, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CreateDirectoryA("C:\\Program Files\\Other", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetFileAttributesA("C:\\Program Files\\Ardentis Zeruru\\zeruru.exe"),
              FILE_ATTRIBUTE_ARCHIVE);

    // A test can make a folder unwritable, or one below an unwritable folder writable again.
    files().SetFolderWritable(kTempFolder, false);
    ExpectRefused("C:\\Users\\candidate\\AppData\\Local\\Temp\\new.log", GENERIC_WRITE, 0,
                  CREATE_NEW, ERROR_ACCESS_DENIED);
    files().SetFolderWritable("C:\\Program Files\\Ardentis Zeruru", true);
    HANDLE created = Open(beside, GENERIC_WRITE, 0, CREATE_NEW);
    EXPECT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
}

TEST_F(FileTest, MissingFilesAndFoldersAreReportedApart) {
    ExpectRefused(kLogPath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND);
    ExpectRefused("C:\\Users\\candidate\\NoSuchFolder\\x.txt", GENERIC_WRITE, 0, CREATE_ALWAYS,
                  ERROR_PATH_NOT_FOUND);
    ExpectRefused("D:\\x.txt", GENERIC_WRITE, 0, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND);
    ExpectRefused("C:\\Users\\bad|name.txt", GENERIC_WRITE, 0, CREATE_ALWAYS, ERROR_INVALID_NAME);
    ExpectRefused(kTempFolder, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetFileAttributesA("C:\\Users\\candidate\\NoSuchFolder\\x.txt"),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesA(kTempFolder), FILE_ATTRIBUTE_DIRECTORY);

    files().WriteContent(kLogPath, "x");
    ExpectRefused(kLogPath, GENERIC_WRITE, 0, CREATE_NEW, ERROR_FILE_EXISTS);
    ExpectRefused(kLogPath, GENERIC_READ, 0, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(DeleteFileA("C:\\Users\\candidate\\gone.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(CreateDirectoryA("C:\\Users\\candidate\\Reports", nullptr));
    EXPECT_FALSE(CreateDirectoryA("C:\\Users\\candidate\\reports", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA("C:\\Users\\candidate\\A\\B", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A path is found at once when spelled as on the disk and by listing its folders otherwise; both
// must reach the same real names, and a name spelled otherwise never makes a second one.
TEST_F(FileTest, EverySpellingOfAPathReachesTheSameRealNames) {
    ASSERT_TRUE(CreateDirectoryA("C:\\Users\\candidate\\Reports", nullptr));
    Append("c:\\USERS\\Candidate\\reports\\Mark.txt", "one\r\n");
    Append("C:\\Users\\candidate\\Reports\\Mark.txt", "two\r\n");
    Append("C:\\Users\\candidate\\REPORTS\\mark.TXT", "three\r\n");
    EXPECT_EQ(files().ReadContent("C:\\users\\candidate\\reports\\mark.txt"),
              "one\r\ntwo\r\nthree\r\n");

    const std::filesystem::path real = files().RealPath("C:\\USERS\\CANDIDATE\\REPORTS\\MARK.TXT");
    EXPECT_EQ(real.filename(), "Mark.txt");
    EXPECT_EQ(real.parent_path().filename(), "Reports");
    EXPECT_EQ(real.parent_path().parent_path().filename(), "candidate");
    int reports = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(real.parent_path().parent_path())) {
        reports += entry.path().filename() == "Reports" ? 1 : 0;
        EXPECT_NE(entry.path().filename(), "reports");
        EXPECT_NE(entry.path().filename(), "REPORTS");
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(real.parent_path()),
                            std::filesystem::directory_iterator()),
              1);

    // Below a folder spelled otherwise, a missing folder is still reported as one.
    ExpectRefused("C:\\Users\\candidate\\REPORTS\\Old\\mark.txt", GENERIC_WRITE, 0, CREATE_ALWAYS,
                  ERROR_PATH_NOT_FOUND);
    ExpectRefused("C:\\Users\\candidate\\reports\\Gone.txt", GENERIC_READ, 0, OPEN_EXISTING,
                  ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, RelativeAndRootedPathsUseTheCurrentDirectory) {
    desktop.machine().facts().program.currentDirectory = "C:\\Users\\candidate\\Downloads\\";
    HANDLE file = Open("exam.arsb", GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(files().Exists("C:\\Users\\candidate\\Downloads\\exam.arsb"));
    EXPECT_NE(GetFileAttributesA("..\\Downloads\\.\\EXAM.ARSB"), INVALID_FILE_ATTRIBUTES);
    // A path that starts with a backslash is at the root of the current drive.
    file = Open("\\ASB_070326.log", GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(files().Exists("C:\\ASB_070326.log"));
}

TEST_F(FileTest, TemporaryFolderComesFromTheMachine) {
    char buffer[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, length), kTempFolder);
    EXPECT_EQ(GetFileAttributesA(buffer), FILE_ATTRIBUTE_DIRECTORY);
    // Too small a buffer: the size needed, with the terminating zero, and nothing copied.
    char small[8] = "same";
    EXPECT_EQ(GetTempPathA(sizeof small, small), length + 1);
    EXPECT_STREQ(small, "same");

    desktop.machine().facts().tempPath = "C:\\Temp";
    EXPECT_EQ(std::string(buffer, GetTempPathA(sizeof buffer, buffer)), "C:\\Temp\\");
    desktop.machine().facts().tempPath.reset();
    EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 0u);
}

TEST_F(FileTest, FileChangesAreJournaled) {
    Append(kLogPath, "line");
    HANDLE file = Open(kLogPath, GENERIC_WRITE, 0, CREATE_ALWAYS);
    CloseHandle(file);
    DeleteFileA(kLogPath);
    CreateDirectoryA("C:\\Users\\candidate\\Reports", nullptr);

    const auto creates = desktop.journal().EntriesFor("CreateFileA");
    ASSERT_EQ(creates.size(), 2u);
    EXPECT_EQ(creates[0].target, kLogPath);
    EXPECT_EQ(creates[0].after, "created");
    EXPECT_EQ(creates[1].before, "4 bytes");
    EXPECT_EQ(creates[1].after, "0 bytes");
    ASSERT_EQ(desktop.journal().EntriesFor("DeleteFileA").size(), 1u);
    ASSERT_EQ(desktop.journal().EntriesFor("CreateDirectoryA").size(), 1u);
    EXPECT_EQ(desktop.journal().EntriesFor("CreateDirectoryA")[0].target,
              "C:\\Users\\candidate\\Reports");
}

TEST(FileSystemLifetime, TheRealDirectoryGoesWithTheDesktop) {
    std::filesystem::path real;
    {
        sim::Desktop desktop;
        real = desktop.machine().files().RealPath(kLogPath);
        desktop.machine().files().WriteContent(kLogPath, "x");
        EXPECT_TRUE(std::filesystem::exists(real));
    }
    EXPECT_FALSE(std::filesystem::exists(real));
}

}  // namespace
}  // namespace zr
