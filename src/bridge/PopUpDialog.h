// One pop-up window: a modeless dialog from template 135 that shows one address in its own HTML
// control, filling its client area. The page it shows reaches the exam page as window.opener;
// Enter and Escape act inside the page and never close the dialog. It enters the pop-up registry
// when it opens and leaves it when its window is gone, and deletes itself then.
#pragma once

#include <memory>
#include <string>

#include "bridge/WebBrowser2.h"
#include "framework/CDialog.h"

namespace zr {

struct PopUpOptions;

class CPopUpDialog : public CDialog {
public:
    explicit CPopUpDialog(const PopUpOptions& options);
    ~CPopUpDialog() override;
    CPopUpDialog(const CPopUpDialog&) = delete;
    CPopUpDialog& operator=(const CPopUpDialog&) = delete;

    // Sets up the page's opener (once there is a page), then routes as a dialog does.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // Enter and Escape go to the HTML control; everything else to the plain window's
    // pre-translation, so the dialog does no dialog-key handling of its own.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    const std::string& href() const { return m_href; }
    CWebBrowser2& browser() const { return *m_browser; }
    bool openerSet() const { return m_openerSet != 0; }

    inline static const CRuntimeClass runtimeClass{"CPopUpDialog", &CDialog::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    // Leaves the registry (only where the entry is still this window's) and deletes the object.
    void PostNcDestroy() override;
    void OnSize(UINT type, int cx, int cy);
    void OnClose();

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_SIZE<&CPopUpDialog::OnSize>(),
        ON_WM_CLOSE<&CPopUpDialog::OnClose>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CDialog::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    void SetUpOpener();

    LONG m_left;
    LONG m_top;
    LONG m_width;
    LONG m_height;
    BYTE m_resizable;
    std::string m_href;
    BYTE m_openerSet = 0;
    std::unique_ptr<CWebBrowser2> m_browser;
    HWND m_window = nullptr;  // the dialog's window, kept for the registry after it is gone
};

}  // namespace zr
