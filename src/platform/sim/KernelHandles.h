// The kernel object handles the simulation hands out (processes, threads, process snapshots,
// files) and what each one stands for. CloseHandle closes any of them.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Types.h"
#include "platform/sim/FileSystem.h"

namespace zr::sim {

struct ProcessHandle {
    DWORD processId;
    DWORD access;  // the rights OpenProcess granted
};

// One process as a snapshot saw it.
struct SnapshotEntry {
    DWORD processId;
    DWORD parentProcessId;
    DWORD threads;
    std::string exeFile;  // the image's file name, without its folder
};

struct SnapshotHandle {
    std::vector<SnapshotEntry> processes;
    std::size_t next;
};

struct FileHandle {
    FileId file;
};

// A thread of the program (CreateThread) or the first thread of a process it started.
struct ThreadHandle {
    DWORD threadId;
};

// An event object (CreateEventA).
struct EventHandle {
    bool manualReset;
    bool signalled;
};

using KernelObject =
    std::variant<ProcessHandle, SnapshotHandle, FileHandle, ThreadHandle, EventHandle>;

class KernelHandles {
public:
    HANDLE Add(KernelObject object);
    // Calls `visit` with the object if `handle` stands for one of type T; false otherwise.
    template <typename T, typename Visit>
    bool With(HANDLE handle, Visit&& visit) {
        std::lock_guard lock(m_mutex);
        auto found = m_objects.find(reinterpret_cast<ULONG_PTR>(handle));
        if (found == m_objects.end()) {
            return false;
        }
        T* object = std::get_if<T>(&found->second);
        if (object == nullptr) {
            return false;
        }
        visit(*object);
        return true;
    }
    std::optional<KernelObject> Remove(HANDLE handle);
    std::size_t Count() const;

private:
    mutable std::mutex m_mutex;
    std::map<ULONG_PTR, KernelObject> m_objects;
    ULONG_PTR m_next = 0x100;
};

}  // namespace zr::sim
