// The splash window: the splash picture (bitmap 136) in a borderless pop-up centred on the
// screen, with the launch's banner text written on it in grey. It goes at its first timer tick
// (two seconds) or when the application hands it a key press or click; the object deletes
// itself once its window is gone and clears the process-wide slot that names it.
#pragma once

#include "framework/CWnd.h"
#include "platform/Gdi.h"

namespace zr {

class CSplashWindow : public CWnd {
public:
    CSplashWindow() = default;
    // Clears the process-wide slot and releases the picture.
    ~CSplashWindow() override;

    // Loads the picture and creates the visible window, owned by `owner`, at the picture's
    // size. False when the picture or the window cannot be made.
    BOOL Create(CWnd* owner);
    using CWnd::Create;
    // Destroys the window and repaints the main window that was under it.
    void HideSplashScreen();

    // Where the banner text is written on the picture.
    static constexpr RECT kTextRect{13, 223, 263, 322};
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kShowMilliseconds = 2000;

protected:
    int OnCreate(CREATESTRUCTA* cs);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void PostNcDestroy() override;

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&CSplashWindow::OnCreate>(),
        ON_WM_PAINT<&CSplashWindow::OnPaint>(),
        ON_WM_TIMER<&CSplashWindow::OnTimer>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

    inline static const CRuntimeClass runtimeClass{"CSplashWindow", &CWnd::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

private:
    // Draws the banner text over the picture.
    static void DrawBanner(HDC dc);

    HBITMAP m_bitmap = nullptr;
    SIZE m_size{};
};

}  // namespace zr
