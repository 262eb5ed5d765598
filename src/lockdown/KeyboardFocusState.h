// What the typing rules know about the keyboard focus, kept current by the user-interface thread
// and read by the filter's thread: the focused element and the windows the filter's commands go
// to. The filter's thread never calls into a document itself, since a busy page would keep it
// waiting there past the system's hook time-out.
#pragma once

#include <mutex>
#include <utility>

#include "lockdown/KeyboardFilterRules.h"
#include "platform/Types.h"

namespace zr {

class KeyboardFocusState {
public:
    struct Snapshot {
        FocusedElement element;
        HWND mainView = nullptr;
        HWND mainFrame = nullptr;
    };

    void Store(Snapshot snapshot) {
        std::lock_guard lock(m_mutex);
        m_snapshot = std::move(snapshot);
    }
    Snapshot Load() const {
        std::lock_guard lock(m_mutex);
        return m_snapshot;
    }

private:
    mutable std::mutex m_mutex;
    Snapshot m_snapshot;
};

}  // namespace zr
