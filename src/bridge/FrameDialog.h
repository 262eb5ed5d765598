// The frame window: a modeless dialog from template 139 that shows a second page in its own
// HTML control, placed once, at creation, centred against one edge of the main view's HTML
// control. With it comes its tab (CFrameButton) on the main view. Closing it from its caption
// only tucks it away behind the tab; only the page's close destroys it, with its tab. It deletes
// itself when its window is gone.
#pragma once

#include <memory>

#include "bridge/FrameOptions.h"
#include "bridge/WebBrowser2.h"
#include "framework/CDialog.h"

namespace zr {

class CFrameButton;

class CFrameDialog : public CDialog {
public:
    explicit CFrameDialog(const FrameOptions& options);
    // Deletes the control's wrapper, and the tab if the page never closed the frame.
    ~CFrameDialog() override;
    CFrameDialog(const CFrameDialog&) = delete;
    CFrameDialog& operator=(const CFrameDialog&) = delete;

    // Enter and Escape go to the HTML control; everything else to the plain window's
    // pre-translation, so the dialog does no dialog-key handling of its own.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    // The page closes the frame: its next WM_CLOSE destroys it instead of hiding it.
    void SetClosing(bool closing) { m_closing = closing ? 1 : 0; }
    const FrameOptions& options() const { return m_options; }
    CFrameButton* tab() const { return m_tab; }
    CWebBrowser2& browser() const { return *m_browser; }
    // The placement computed at initialisation, in screen coordinates.
    RECT placement() const { return {m_left, m_top, m_left + m_width, m_top + m_height}; }

    inline static const CRuntimeClass runtimeClass{"CFrameDialog", &CDialog::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    // Leaves the frame slot if it still holds this frame, and deletes the object.
    void PostNcDestroy() override;
    void OnSize(UINT type, int cx, int cy);
    // Hides the frame behind its tab, or, once the page has closed it, destroys tab and frame.
    void OnClose();

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_SIZE<&CFrameDialog::OnSize>(),
        ON_WM_CLOSE<&CFrameDialog::OnClose>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CDialog::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    void DestroyTab();

    FrameOptions m_options;
    BYTE m_closing = 0;
    std::unique_ptr<CWebBrowser2> m_browser;
    LONG m_top = 0;
    LONG m_height = 0;
    LONG m_left = 0;
    LONG m_width = 0;
    CFrameButton* m_tab = nullptr;  // owned; null once the page has closed the frame
};

// The main view's HTML control window, where the frame and its tab are placed; null without one.
HWND MainBrowserWindow();

}  // namespace zr
