// The file functions of the seam (kernel32) over the machine's disk.
#include <cstring>
#include <string>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"

namespace zr {
namespace {

sim::Machine& TheMachine() {
    return sim::Desktop::Current().machine();
}

// The file a handle stands for, if it stands for one.
bool FileOf(HANDLE handle, sim::FileId& file) {
    return TheMachine().handles().With<sim::FileHandle>(
        handle, [&file](const sim::FileHandle& opened) { file = opened.file; });
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, void* /*security*/,
                   DWORD creationDisposition, DWORD /*flagsAndAttributes*/,
                   HANDLE /*templateFile*/) {
    if (fileName == nullptr) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    sim::Machine& machine = TheMachine();
    const sim::FileOpening opening =
        machine.files().Open(fileName, access, shareMode, creationDisposition);
    if (opening.error != ERROR_SUCCESS) {
        SetLastError(opening.error);
        return INVALID_HANDLE_VALUE;
    }
    if (!opening.existed) {
        machine.RecordChange("CreateFileA", opening.path, "", "created");
    } else if (opening.truncated) {
        machine.RecordChange("CreateFileA", opening.path,
                             std::to_string(opening.sizeBefore) + " bytes", "0 bytes");
    }
    // Opening an existing file where the call could also have created one says so.
    const bool mayCreate =
        creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
    SetLastError(mayCreate && opening.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return machine.handles().Add(sim::FileHandle{opening.file});
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, void* overlapped) {
    sim::FileId id = 0;
    if (!FileOf(file, id)) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (overlapped != nullptr || (buffer == nullptr && toRead != 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (read != nullptr) {
        *read = 0;
    }
    const DWORD error = TheMachine().files().Read(id, buffer, toRead, read);
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, void* overlapped) {
    sim::FileId id = 0;
    if (!FileOf(file, id)) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (overlapped != nullptr || (buffer == nullptr && toWrite != 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (written != nullptr) {
        *written = 0;
    }
    const DWORD error = TheMachine().files().Write(id, buffer, toWrite, written);
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    sim::FileId id = 0;
    if (!FileOf(file, id)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    // Without the high part the distance is a signed 32-bit number.
    const std::int64_t move =
        distanceHigh != nullptr
            ? static_cast<std::int64_t>(
                  (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                  static_cast<std::uint32_t>(distance))
            : std::int64_t{distance};
    std::int64_t position = 0;
    const DWORD error = TheMachine().files().Seek(id, move, moveMethod, &position);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh != nullptr) {
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    }
    const auto low = static_cast<DWORD>(position & 0xFFFFFFFF);
    if (low == INVALID_SET_FILE_POINTER) {
        SetLastError(ERROR_SUCCESS);  // tells this position from a failure
    }
    return low;
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    sim::FileId id = 0;
    std::uint64_t size = 0;
    if (!FileOf(file, id) || TheMachine().files().Size(id, &size) != ERROR_SUCCESS) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh != nullptr) {
        *sizeHigh = static_cast<DWORD>(size >> 32);
    }
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL DeleteFileA(LPCSTR fileName) {
    if (fileName == nullptr) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    sim::Machine& machine = TheMachine();
    std::string deleted;
    const DWORD error = machine.files().Delete(fileName, &deleted);
    if (error != ERROR_SUCCESS) {
        return Fail(error);
    }
    machine.RecordChange("DeleteFileA", deleted, "file", "");
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    DWORD attributes = 0;
    const DWORD error = fileName == nullptr
                            ? ERROR_PATH_NOT_FOUND
                            : TheMachine().files().Attributes(fileName, &attributes);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributes;
}

BOOL CreateDirectoryA(LPCSTR pathName, void* /*security*/) {
    if (pathName == nullptr) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    sim::Machine& machine = TheMachine();
    std::string created;
    const DWORD error = machine.files().CreateDirectory(pathName, &created);
    if (error != ERROR_SUCCESS) {
        return Fail(error);
    }
    machine.RecordChange("CreateDirectoryA", created, "", "folder");
    return TRUE;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    const std::optional<std::string>& configured = TheMachine().facts().tempPath;
    if (!configured) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::string path = *configured;
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    const auto length = static_cast<DWORD>(path.size());
    if (buffer == nullptr || size <= length) {
        return length + 1;  // the size needed, with the terminating zero
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return length;
}

}  // namespace zr
