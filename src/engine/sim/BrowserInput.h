// What the keyboard and the mouse do in the control's window: keys reach the focused element
// (typing, backspace, Enter, Tab), the control's own shortcuts run, and a right click asks the
// host for its context menu. The host's TranslateAccelerator sees every key first.
#pragma once

#include "platform/Types.h"

namespace zr::engine::sim {

class SimBrowser;

class BrowserInput {
public:
    explicit BrowserInput(SimBrowser& browser) : m_browser(browser) {}

    // True when the message was the input's; `result` then holds the answer.
    bool OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    void OnKeyDown(UINT key);
    void OnCharacter(char character);
    void OnContextMenu(POINT screen);
    // F1: the host's help, else the engine's own.
    void ShowHelp();
    void MoveFocus();

    SimBrowser& m_browser;
};

}  // namespace zr::engine::sim
