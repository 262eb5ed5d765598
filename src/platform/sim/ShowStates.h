// Show states: ShowWindow with every SW_ command, minimising and maximising with the restore
// state remembered, and the window placement record.
#pragma once

#include <string>

#include "platform/User.h"

namespace zr::sim {

class Desktop;

class ShowStates {
public:
    explicit ShowStates(Desktop& desktop);

    // ShowWindow on the calling thread (the window's own); returns whether it was visible.
    bool Show(HWND hwnd, int command);
    // Moves a window into the minimised, maximised or normal state; gives the SWP_ flags and
    // the new rectangle.
    UINT MinMaximize(HWND hwnd, int command, RECT& rect);

    bool GetPlacement(HWND hwnd, WINDOWPLACEMENT& placement);
    bool SetPlacement(HWND hwnd, const WINDOWPLACEMENT& placement);

    // "normal (l,t)-(r,b)", "minimised", "maximised": the journal's view of a placement.
    std::string Describe(HWND hwnd);

private:
    Desktop& m_desktop;
};

}  // namespace zr::sim
