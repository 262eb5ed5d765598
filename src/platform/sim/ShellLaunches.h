// What the program asked the shell to open (ShellExecuteA), in order, for tests to read.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace zr::sim {

struct ShellLaunch {
    HWND owner;
    std::string operation;  // "open"; empty for the default verb
    std::string file;
    std::string parameters;
    std::string directory;
    INT showCommand;
    bool succeeded;
};

class ShellLaunches {
public:
    void Add(ShellLaunch launch) {
        std::lock_guard lock(m_mutex);
        m_launches.push_back(std::move(launch));
    }
    std::vector<ShellLaunch> All() const {
        std::lock_guard lock(m_mutex);
        return m_launches;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<ShellLaunch> m_launches;
};

}  // namespace zr::sim
