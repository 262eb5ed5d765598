// A dialog from a template: modal (DoModal, through DialogBoxParamA) or modeless (Create,
// through CreateDialogParamA). The object meets its window at the dialog procedure's first
// call and subclasses it, so the dialog's messages pass through its message map; the template's
// OK and Cancel buttons end it.
#pragma once

#include "framework/CWnd.h"

namespace zr {

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr)
        : m_nIDHelp(templateId), m_pParentWnd(parent) {}

    // Runs the dialog until EndDialog; returns its result (-1 when it cannot be made).
    virtual INT_PTR DoModal();
    // Makes the modeless dialog; false when it cannot be made.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    using CWnd::Create;
    void EndDialog(int result);

    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // Dialog keys (Tab, Enter, Escape, mnemonics) for the dialog and its controls.
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT m_nIDHelp = 0;  // the template

    inline static const CRuntimeClass runtimeClass{"CDialog", &CWnd::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    // The owner of a modal dialog: the given parent's top-level window, else the main window.
    HWND OwnerWindow() const;
    // On idle: asks the update handlers of the dialog's controls (and so routes through the
    // dialog's OnCmdMsg).
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_COMMAND<&CDialog::OnOK>(IDOK),
        ON_COMMAND<&CDialog::OnCancel>(IDCANCEL),
        ON_MESSAGE<&CDialog::OnIdleUpdateCmdUI>(WM_IDLEUPDATECMDUI),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

protected:
    CWnd* m_pParentWnd = nullptr;
};

// The dialog procedure of the library's dialogs: attaches the waiting object at the first call
// and runs OnInitDialog for WM_INITDIALOG.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Asks each child control of `window` for its command state, routing from `target`.
void AfxUpdateDialogControls(CWnd& window, CCmdTarget& target, BOOL disableIfNoHandler);

}  // namespace zr
