// MessageBoxA: a real "#32770" box with the caption, the text and the buttons of its type, run
// in a nested modal loop until the (scripted) user answers.
#pragma once

#include <map>

#include "platform/User.h"

namespace zr::sim {

class Desktop;

class MessageBoxes {
public:
    explicit MessageBoxes(Desktop& desktop);

    int Show(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

    // The answer Escape (or an unexpected box's default) gives: Cancel, No, or OK.
    static int CancelAnswer(UINT type);

private:
    static INT_PTR BoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    Desktop& m_desktop;
    std::map<HWND, UINT> m_types;  // the open boxes and their MB_ types
};

}  // namespace zr::sim
