// The small captioned window that shows a download: a text line, a progress bar and a Cancel
// button, with the whole percentage in the caption. It pumps the thread's pending messages
// itself, so that it stays responsive while the download loop runs; Escape or Cancel stops the
// download. Its position is remembered in the application's profile.
#pragma once

#include <string>

#include "framework/CWnd.h"
#include "platform/Gdi.h"

namespace zr {

class ProgressWindow : public CWnd {
public:
    ProgressWindow();
    // Destroys the window if it is still there.
    ~ProgressWindow() override;

    // The window, owned by `owner` (the main window when null), shown without activation.
    BOOL Create(CWnd* owner, LPCSTR title, BOOL smooth = FALSE, BOOL topmost = FALSE);
    using CWnd::Create;
    // Stores the position and destroys the window and its font.
    BOOL DestroyWindow() override;

    void SetRange(int lower, int upper, int step = 1);
    // Returns the previous step.
    int SetStep(int step);
    // The position plus the step.
    void StepIt();
    // Moves the bar; the caption shows the whole percentage, rewritten only when it changes.
    void SetPos(int position);
    // printf-formatted, at most 511 characters.
    [[gnu::format(printf, 2, 3)]] void SetText(const char* format, ...);
    // Handles the messages pending now, until there are none or the window is cancelled; a
    // pending Escape character cancels it when `cancelOnEscape`. A quit message is posted again
    // and ends the pump.
    void PeekAndPump(BOOL cancelOnEscape = TRUE);
    BOOL Cancelled() const { return m_cancelled; }

    static constexpr int kCancelId = 10;
    static constexpr int kTextId = 11;
    static constexpr int kProgressId = 12;
    static constexpr int kInitialWidth = 390;
    static constexpr int kInitialHeight = 130;
    static constexpr int kMargin = 10;
    static constexpr int kTextLines = 4;
    static constexpr char kProfileSection[] = "Settings";

    inline static const CRuntimeClass runtimeClass{"ProgressWindow", &CWnd::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    void OnCancel();
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_BN_CLICKED<&ProgressWindow::OnCancel>(kCancelId),
        ON_MESSAGE<&ProgressWindow::OnEraseBkgnd>(WM_ERASEBKGND),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    BOOL CreateControls(BOOL smooth);
    void Layout();
    // The stored position when it lies on the primary screen, else the middle of the owner.
    void Place();
    void SavePosition();

    std::string m_title;
    std::string m_cancelText;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 1;
    int m_position = 0;
    int m_lastPercentage = -1;  // none written yet, so the first position shows its percentage
    BOOL m_cancelled = FALSE;
    BOOL m_rememberPosition = TRUE;
    HWND m_text = nullptr;
    HWND m_progress = nullptr;
    HWND m_cancel = nullptr;
    HFONT m_font = nullptr;
};

}  // namespace zr
