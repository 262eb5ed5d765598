// What a program running without elevation may do to elevated processes and their windows (the
// user-interface privilege isolation of Windows): it may look at them, but not move, show, hide
// or message their windows, nor open the processes beyond the limited query right, and its
// low-level hooks see no key while one of their windows has the foreground.
#pragma once

#include "platform/Types.h"

namespace zr::sim {

class Desktop;

class Integrity {
public:
    explicit Integrity(Desktop& desktop);

    // The process runs elevated while the program does not.
    bool ProcessAboveProgram(DWORD processId) const;
    // The window belongs to such a process.
    bool WindowAboveProgram(HWND hwnd) const;
    bool ForegroundAboveProgram() const;
    // The calling thread is the program's and may not change or message the window.
    bool Refuses(HWND hwnd) const;

    // Access rights a program without elevation may still have to an elevated process.
    static constexpr DWORD kAllowedAccess = 0x1000 | 0x00100000;  // limited query, synchronize

private:
    Desktop& m_desktop;
};

}  // namespace zr::sim
