#include "platform/sim/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/Kernel.h"
#include "platform/sim/CaseFolding.h"

namespace zr::sim {
namespace {

constexpr DWORD kDelete = 0x00010000;
constexpr DWORD kGenericAll = 0x10000000;
constexpr DWORD kFileReadData = 0x0001;
constexpr DWORD kFileWriteData = 0x0002;

std::filesystem::path UniqueRoot() {
    std::random_device random;
    const auto suffix = (static_cast<std::uint64_t>(random()) << 32) | random();
    char name[32];
    std::snprintf(name, sizeof name, "zr-machine-%016llx", static_cast<unsigned long long>(suffix));
    return std::filesystem::temp_directory_path() / name;
}

std::uint64_t FileSizeOf(const std::filesystem::path& real) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(real, error);
    return error ? 0 : size;
}

}  // namespace

FileSystem::FileSystem(const MachineFacts& facts) : m_facts(facts) {}

FileSystem::~FileSystem() {
    if (m_setUp) {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
}

// --- Set-up and paths --------------------------------------------------------------------------

void FileSystem::SetUp() {
    if (m_setUp) {
        return;
    }
    m_root = UniqueRoot();
    std::filesystem::create_directories(m_root / "C");
    m_setUp = true;
    auto makeFolder = [this](std::string_view text) {
        const ParsedPath parsed = Parse(text);
        if (parsed.error == ERROR_SUCCESS) {
            std::filesystem::create_directories(Locate(parsed.path));
        }
    };
    makeFolder(m_facts.windowsFolder);
    for (const std::string& folder : m_facts.folders) {
        makeFolder(folder);
    }
    if (m_facts.tempPath) {
        makeFolder(*m_facts.tempPath);
    }
    const ParsedPath image = Parse(m_facts.program.imagePath);
    if (image.error == ERROR_SUCCESS && !image.path.IsRoot()) {
        std::filesystem::create_directories(Locate(image.path.Parent()));
        std::ofstream(Locate(image.path), std::ios::binary) << "MZ";
    }
}

ParsedPath FileSystem::SetUpAndParse(std::string_view windowsPath) {
    SetUp();
    return Parse(windowsPath);
}

ParsedPath FileSystem::Parse(std::string_view windowsPath) const {
    return ParseWindowsPath(windowsPath, m_facts.program.currentDirectory);
}

// No folder holds two names that differ only in letter case (every name on the disk was made
// through this lookup), so a name spelled as on the disk is the one a listing would find: a path
// that exists as written takes one look, and only a name spelled otherwise, or not there yet,
// lists its folder.
FileSystem::Location FileSystem::Look(const WindowsPath& path) const {
    const std::filesystem::path drive = m_root / std::string(1, path.drive);
    // Built as one text: appending name by name splits the path again at each step.
    std::string written = drive.native();
    for (const std::string& name : path.names) {
        written += std::filesystem::path::preferred_separator;
        written += name;
    }
    Location location{std::move(written), {}};
    std::error_code error;
    location.status = std::filesystem::status(location.real, error);
    if (std::filesystem::exists(location.status)) {
        return location;
    }
    location.real = drive;
    bool folderExists = true;
    for (const std::string& name : path.names) {
        if (folderExists &&
            std::filesystem::exists(std::filesystem::status(location.real / name, error))) {
            location.real /= name;
            continue;
        }
        std::string found = name;
        folderExists = false;
        for (const auto& entry : std::filesystem::directory_iterator(location.real, error)) {
            if (EqualsIgnoringCase(entry.path().filename().string(), name)) {
                found = entry.path().filename().string();
                folderExists = true;
                break;
            }
        }
        location.real /= found;
    }
    location.status = std::filesystem::status(location.real, error);
    return location;
}

std::filesystem::path FileSystem::Locate(const WindowsPath& path) const {
    return Look(path).real;
}

bool FileSystem::IsWritableFolder(const WindowsPath& folder) const {
    // The most specific rule decides; a rule a test set beats the machine's at the same place.
    std::size_t depth = 0;
    bool writable = true;
    bool decided = false;
    for (const std::string& text : m_facts.unwritableFolders) {
        const ParsedPath rule = Parse(text);
        if (rule.error == ERROR_SUCCESS && folder.IsAtOrBelow(rule.path) &&
            (!decided || rule.path.names.size() > depth)) {
            depth = rule.path.names.size();
            writable = false;
            decided = true;
        }
    }
    for (const auto& [key, ruleWritable] : m_folderWritable) {
        const ParsedPath rule = Parse(key);
        if (rule.error == ERROR_SUCCESS && folder.IsAtOrBelow(rule.path) &&
            (!decided || rule.path.names.size() >= depth)) {
            depth = rule.path.names.size();
            writable = ruleWritable;
            decided = true;
        }
    }
    return writable;
}

bool FileSystem::SharingAllows(const std::string& key, bool read, bool write, bool deleteAccess,
                               DWORD share) const {
    for (const auto& [id, open] : m_open) {
        if (open.key != key) {
            continue;
        }
        if ((read && (open.share & FILE_SHARE_READ) == 0) ||
            (write && (open.share & FILE_SHARE_WRITE) == 0) ||
            (deleteAccess && (open.share & FILE_SHARE_DELETE) == 0) ||
            (open.read && (share & FILE_SHARE_READ) == 0) ||
            (open.write && (share & FILE_SHARE_WRITE) == 0) ||
            (open.deleteAccess && (share & FILE_SHARE_DELETE) == 0)) {
            return false;
        }
    }
    return true;
}

FileId FileSystem::AddOpenFile(OpenFile file) {
    const FileId id = m_nextFile++;
    m_open.emplace(id, std::move(file));
    return id;
}

FileSystem::OpenFile* FileSystem::Find(FileId file) {
    auto found = m_open.find(file);
    return found == m_open.end() || found->second.foreign ? nullptr : &found->second;
}

// --- The machine's side ------------------------------------------------------------------------

std::filesystem::path FileSystem::RealPath(std::string_view windowsPath) {
    std::lock_guard lock(m_mutex);
    const ParsedPath parsed = SetUpAndParse(windowsPath);
    return parsed.error == ERROR_SUCCESS ? Locate(parsed.path) : std::filesystem::path();
}

bool FileSystem::Exists(std::string_view windowsPath) {
    const std::filesystem::path real = RealPath(windowsPath);
    return !real.empty() && std::filesystem::exists(real);
}

void FileSystem::CreateFolder(std::string_view windowsPath) {
    std::filesystem::create_directories(RealPath(windowsPath));
}

void FileSystem::WriteContent(std::string_view windowsPath, std::string_view content) {
    const std::filesystem::path real = RealPath(windowsPath);
    std::filesystem::create_directories(real.parent_path());
    std::ofstream(real, std::ios::binary | std::ios::trunc)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::optional<std::string> FileSystem::ReadContent(std::string_view windowsPath) {
    const std::filesystem::path real = RealPath(windowsPath);
    std::error_code error;
    // A folder opens for reading on this system, and its first read throws.
    if (real.empty() || !std::filesystem::is_regular_file(real, error)) {
        return std::nullopt;
    }
    std::ifstream file(real, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void FileSystem::SetReadOnly(std::string_view windowsPath, bool readOnly) {
    std::lock_guard lock(m_mutex);
    const std::string key = Parse(windowsPath).path.Key();
    if (readOnly) {
        m_readOnlyFiles.insert(key);
    } else {
        m_readOnlyFiles.erase(key);
    }
}

void FileSystem::SetFolderWritable(std::string_view windowsPath, bool writable) {
    std::lock_guard lock(m_mutex);
    m_folderWritable[Parse(windowsPath).path.Text()] = writable;
}

FileId FileSystem::HoldOpenByAnotherProgram(std::string_view windowsPath, DWORD access,
                                            DWORD shareMode) {
    std::lock_guard lock(m_mutex);
    SetUp();
    const WindowsPath path = Parse(windowsPath).path;
    const bool write = (access & (GENERIC_WRITE | kFileWriteData | FILE_APPEND_DATA)) != 0;
    const bool read = (access & (GENERIC_READ | kFileReadData)) != 0;
    return AddOpenFile({path.Key(), Locate(path), read, write, false, (access & kDelete) != 0,
                        shareMode, 0, true});
}

void FileSystem::Release(FileId file) {
    Close(file);
}

std::size_t FileSystem::OpenFileCount() {
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const auto& [id, open] : m_open) {
        count += open.foreign ? 0 : 1;
    }
    return count;
}

// --- The program's side ------------------------------------------------------------------------

FileOpening FileSystem::Open(std::string_view windowsPath, DWORD access, DWORD shareMode,
                             DWORD creationDisposition) {
    std::lock_guard lock(m_mutex);
    const ParsedPath parsed = SetUpAndParse(windowsPath);
    FileOpening opening;
    if (parsed.error != ERROR_SUCCESS) {
        opening.error = parsed.error;
        return opening;
    }
    const WindowsPath& path = parsed.path;
    opening.path = path.Text();
    const Location location = Look(path);
    const std::filesystem::path& real = location.real;
    const bool exists = std::filesystem::exists(location.status);
    // What exists lies in a folder.
    if (path.IsRoot() || (!exists && !std::filesystem::is_directory(real.parent_path()))) {
        opening.error = ERROR_PATH_NOT_FOUND;
        return opening;
    }
    const std::string key = path.Key();
    if (std::filesystem::is_directory(location.status) || m_deletePending.count(key) != 0) {
        opening.error = ERROR_ACCESS_DENIED;
        return opening;
    }

    const bool read = (access & (GENERIC_READ | kFileReadData | kGenericAll)) != 0;
    const bool writeData = (access & (GENERIC_WRITE | kFileWriteData | kGenericAll)) != 0;
    const bool write = writeData || (access & FILE_APPEND_DATA) != 0;
    const bool deleteAccess = (access & (kDelete | kGenericAll)) != 0;
    bool create = false;
    bool truncate = false;
    switch (creationDisposition) {
        case CREATE_NEW:
            if (exists) {
                opening.error = ERROR_FILE_EXISTS;
                return opening;
            }
            create = true;
            break;
        case CREATE_ALWAYS:
            create = !exists;
            truncate = exists;
            break;
        case OPEN_EXISTING:
        case TRUNCATE_EXISTING:
            if (!exists) {
                opening.error = ERROR_FILE_NOT_FOUND;
                return opening;
            }
            if (creationDisposition == TRUNCATE_EXISTING && (access & GENERIC_WRITE) == 0) {
                opening.error = ERROR_INVALID_PARAMETER;
                return opening;
            }
            truncate = creationDisposition == TRUNCATE_EXISTING;
            break;
        case OPEN_ALWAYS:
            create = !exists;
            break;
        default:
            opening.error = ERROR_INVALID_PARAMETER;
            return opening;
    }

    const bool changesContent = write || create || truncate || deleteAccess;
    if (changesContent && (m_readOnlyFiles.count(key) != 0 || !IsWritableFolder(path.Parent()))) {
        opening.error = ERROR_ACCESS_DENIED;
        return opening;
    }
    if (!SharingAllows(key, read, write, deleteAccess, shareMode)) {
        opening.error = ERROR_SHARING_VIOLATION;
        return opening;
    }
    opening.existed = exists;
    opening.truncated = truncate;
    opening.sizeBefore = truncate ? FileSizeOf(real) : 0;
    if (create || truncate) {
        std::ofstream(real, std::ios::binary | std::ios::trunc);
    }
    opening.file = AddOpenFile(
        {key, real, read, write, write && !writeData, deleteAccess, shareMode, 0, false});
    return opening;
}

DWORD FileSystem::Read(FileId file, void* buffer, DWORD toRead, DWORD* read) {
    std::lock_guard lock(m_mutex);
    OpenFile* open = Find(file);
    if (open == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (!open->read) {
        return ERROR_ACCESS_DENIED;
    }
    std::ifstream stream(open->real, std::ios::binary);
    stream.seekg(open->position);
    stream.read(static_cast<char*>(buffer), toRead);
    const auto count = static_cast<DWORD>(std::max<std::streamsize>(stream.gcount(), 0));
    open->position += count;
    if (read != nullptr) {
        *read = count;
    }
    return ERROR_SUCCESS;
}

DWORD FileSystem::Write(FileId file, const void* buffer, DWORD toWrite, DWORD* written) {
    std::lock_guard lock(m_mutex);
    OpenFile* open = Find(file);
    if (open == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (!open->write) {
        return ERROR_ACCESS_DENIED;
    }
    // One opening of the real file, asked for its size, written at the position and closed.
    const int descriptor = ::open(open->real.c_str(), O_WRONLY | O_CLOEXEC);
    struct stat facts {};
    if (descriptor < 0 || ::fstat(descriptor, &facts) != 0) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        return ERROR_ACCESS_DENIED;
    }
    if (open->appendOnly) {
        open->position = facts.st_size;
    }
    bool failed = open->position > facts.st_size && ::ftruncate(descriptor, open->position) != 0;
    const auto* bytes = static_cast<const char*>(buffer);
    for (DWORD done = 0; !failed && done < toWrite;) {
        const ssize_t count =
            ::pwrite(descriptor, bytes + done, toWrite - done, open->position + done);
        failed = count <= 0;
        done += failed ? 0 : static_cast<DWORD>(count);
    }
    ::close(descriptor);
    if (failed) {
        return ERROR_ACCESS_DENIED;
    }
    open->position += toWrite;
    if (written != nullptr) {
        *written = toWrite;
    }
    return ERROR_SUCCESS;
}

DWORD FileSystem::Seek(FileId file, std::int64_t distance, DWORD moveMethod,
                       std::int64_t* position) {
    std::lock_guard lock(m_mutex);
    OpenFile* open = Find(file);
    if (open == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    std::int64_t base = 0;
    switch (moveMethod) {
        case FILE_BEGIN:
            break;
        case FILE_CURRENT:
            base = open->position;
            break;
        case FILE_END:
            base = static_cast<std::int64_t>(FileSizeOf(open->real));
            break;
        default:
            return ERROR_INVALID_PARAMETER;
    }
    if (base + distance < 0) {
        return ERROR_NEGATIVE_SEEK;
    }
    open->position = base + distance;
    *position = open->position;
    return ERROR_SUCCESS;
}

DWORD FileSystem::Size(FileId file, std::uint64_t* size) {
    std::lock_guard lock(m_mutex);
    OpenFile* open = Find(file);
    if (open == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    *size = FileSizeOf(open->real);
    return ERROR_SUCCESS;
}

void FileSystem::Close(FileId file) {
    std::lock_guard lock(m_mutex);
    auto found = m_open.find(file);
    if (found == m_open.end()) {
        return;
    }
    const std::string key = found->second.key;
    const std::filesystem::path real = found->second.real;
    m_open.erase(found);
    // A file deleted while open goes when its last handle closes.
    if (m_deletePending.count(key) != 0 &&
        std::none_of(m_open.begin(), m_open.end(),
                     [&key](const auto& entry) { return entry.second.key == key; })) {
        m_deletePending.erase(key);
        std::error_code ignored;
        std::filesystem::remove(real, ignored);
    }
}

DWORD FileSystem::Delete(std::string_view windowsPath, std::string* deletedPath) {
    std::lock_guard lock(m_mutex);
    const ParsedPath parsed = SetUpAndParse(windowsPath);
    if (parsed.error != ERROR_SUCCESS) {
        return parsed.error;
    }
    const std::filesystem::path real = Locate(parsed.path);
    if (!std::filesystem::is_directory(real.parent_path())) {
        return ERROR_PATH_NOT_FOUND;
    }
    if (!std::filesystem::exists(real)) {
        return ERROR_FILE_NOT_FOUND;
    }
    const std::string key = parsed.path.Key();
    if (std::filesystem::is_directory(real) || m_readOnlyFiles.count(key) != 0 ||
        !IsWritableFolder(parsed.path.Parent()) || m_deletePending.count(key) != 0) {
        return ERROR_ACCESS_DENIED;
    }
    if (!SharingAllows(key, false, false, true, FILE_SHARE_READ | FILE_SHARE_WRITE)) {
        return ERROR_SHARING_VIOLATION;
    }
    *deletedPath = parsed.path.Text();
    const bool stillOpen = std::any_of(m_open.begin(), m_open.end(), [&key](const auto& entry) {
        return entry.second.key == key;
    });
    if (stillOpen) {
        m_deletePending.insert(key);
    } else {
        std::filesystem::remove(real);
    }
    return ERROR_SUCCESS;
}

DWORD FileSystem::Attributes(std::string_view windowsPath, DWORD* attributes) {
    std::lock_guard lock(m_mutex);
    const ParsedPath parsed = SetUpAndParse(windowsPath);
    if (parsed.error != ERROR_SUCCESS) {
        return parsed.error;
    }
    const std::filesystem::path real = Locate(parsed.path);
    if (!std::filesystem::exists(real)) {
        return parsed.path.IsRoot() || std::filesystem::is_directory(real.parent_path())
                   ? ERROR_FILE_NOT_FOUND
                   : ERROR_PATH_NOT_FOUND;
    }
    if (std::filesystem::is_directory(real)) {
        *attributes = FILE_ATTRIBUTE_DIRECTORY;
    } else {
        *attributes = m_readOnlyFiles.count(parsed.path.Key()) != 0
                          ? FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE
                          : FILE_ATTRIBUTE_ARCHIVE;
    }
    return ERROR_SUCCESS;
}

DWORD FileSystem::CreateDirectory(std::string_view windowsPath, std::string* createdPath) {
    std::lock_guard lock(m_mutex);
    const ParsedPath parsed = SetUpAndParse(windowsPath);
    if (parsed.error != ERROR_SUCCESS) {
        return parsed.error;
    }
    const std::filesystem::path real = Locate(parsed.path);
    if (parsed.path.IsRoot() || std::filesystem::exists(real)) {
        return ERROR_ALREADY_EXISTS;
    }
    if (!std::filesystem::is_directory(real.parent_path())) {
        return ERROR_PATH_NOT_FOUND;
    }
    if (!IsWritableFolder(parsed.path.Parent())) {
        return ERROR_ACCESS_DENIED;
    }
    std::filesystem::create_directory(real);
    *createdPath = parsed.path.Text();
    return ERROR_SUCCESS;
}

}  // namespace zr::sim
