// A command's user-interface state, asked for on idle: the update handler found by routing says
// whether the command is enabled (and checked, and its text); the CCmdUI applies it to the
// control that shows the command. The base applies it to a control window (m_pOther).
#pragma once

#include "platform/Types.h"

namespace zr {

class CCmdTarget;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;
    CCmdUI(const CCmdUI&) = delete;
    CCmdUI& operator=(const CCmdUI&) = delete;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);
    // Lets the request go on to the next target of the route.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update request from `target`. When no update handler set the state and
    // `disableIfNoHandler` is true, the command is enabled exactly when some target has a
    // command handler for it. Returns true when an update handler took the request.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CWnd* m_pOther = nullptr;  // the control that shows the command, if any
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// Asks, before a command runs, whether its update handler leaves it enabled.
class CTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int /*check*/ = 1) override {}
    void SetRadio(BOOL /*on*/ = TRUE) override {}
    void SetText(LPCSTR /*text*/) override {}

    BOOL m_bEnabled = TRUE;
};

}  // namespace zr
