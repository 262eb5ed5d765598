// The simulated disk: Windows paths mapped, ignoring letter case, onto a real directory that
// lives as long as the machine, with what Windows adds on top of the files themselves: sharing
// modes between open files, read-only files, folders the user may not change, files that another
// program holds open, and deletion that waits for the last open handle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/Types.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/WindowsPath.h"

namespace zr::sim {

using FileId = std::uint32_t;

struct FileOpening {
    DWORD error = ERROR_SUCCESS;
    FileId file = 0;
    bool existed = false;          // the file was there before
    bool truncated = false;        // an existing file was emptied
    std::uint64_t sizeBefore = 0;  // of a file it emptied
    std::string path;              // the full Windows path
};

class FileSystem {
public:
    explicit FileSystem(const MachineFacts& facts);
    ~FileSystem();  // removes the real directory
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // --- The machine's side: set up and inspected by tests and scenarios --------------------
    // Where a Windows path lives on the real disk (it need not exist).
    std::filesystem::path RealPath(std::string_view windowsPath);
    bool Exists(std::string_view windowsPath);
    void CreateFolder(std::string_view windowsPath);  // with the folders above it
    void WriteContent(std::string_view windowsPath, std::string_view content);
    // The file's bytes; nothing when there is no file at the path (none, or a folder).
    std::optional<std::string> ReadContent(std::string_view windowsPath);
    void SetReadOnly(std::string_view windowsPath, bool readOnly);
    void SetFolderWritable(std::string_view windowsPath, bool writable);
    // Another program opens the file with these rights and sharing mode until Release.
    FileId HoldOpenByAnotherProgram(std::string_view windowsPath, DWORD access, DWORD shareMode);
    void Release(FileId file);
    std::size_t OpenFileCount();

    // --- The program's side: the file functions of the seam --------------------------------
    FileOpening Open(std::string_view windowsPath, DWORD access, DWORD shareMode,
                     DWORD creationDisposition);
    DWORD Read(FileId file, void* buffer, DWORD toRead, DWORD* read);
    DWORD Write(FileId file, const void* buffer, DWORD toWrite, DWORD* written);
    DWORD Seek(FileId file, std::int64_t distance, DWORD moveMethod, std::int64_t* position);
    DWORD Size(FileId file, std::uint64_t* size);
    void Close(FileId file);
    DWORD Delete(std::string_view windowsPath, std::string* deletedPath);
    DWORD Attributes(std::string_view windowsPath, DWORD* attributes);
    DWORD CreateDirectory(std::string_view windowsPath, std::string* createdPath);

private:
    struct OpenFile {
        std::string key;
        std::filesystem::path real;
        bool read;
        bool write;
        bool appendOnly;
        bool deleteAccess;
        DWORD share;
        std::int64_t position;
        bool foreign;  // held by another program, not by a handle of ours
    };

    void SetUp();  // creates the real directory and the machine's folders on first use
    ParsedPath Parse(std::string_view windowsPath) const;
    ParsedPath SetUpAndParse(std::string_view windowsPath);
    // Where a path lives on the real disk, and what is there (nothing: file_type::not_found).
    struct Location {
        std::filesystem::path real;
        std::filesystem::file_status status;
    };
    Location Look(const WindowsPath& path) const;
    std::filesystem::path Locate(const WindowsPath& path) const;
    bool IsWritableFolder(const WindowsPath& folder) const;
    bool SharingAllows(const std::string& key, bool read, bool write, bool deleteAccess,
                       DWORD share) const;
    FileId AddOpenFile(OpenFile file);
    OpenFile* Find(FileId file);

    const MachineFacts& m_facts;
    std::mutex m_mutex;
    bool m_setUp = false;
    std::filesystem::path m_root;
    std::set<std::string> m_readOnlyFiles;         // keys
    std::map<std::string, bool> m_folderWritable;  // key -> writable, set by tests
    std::set<std::string> m_deletePending;         // keys
    std::map<FileId, OpenFile> m_open;
    FileId m_nextFile = 1;
};

}  // namespace zr::sim
