// The browser's main view. For now a plain view that knows the engine's own user agent and
// registers itself as the application's main view; hosting the engine, the first navigation and
// the request headers come with the browser view.
#pragma once

#include <string>

#include "framework/CView.h"

namespace zr {

class CASBView : public CView {
public:
    // Asks the platform for the engine's default user agent.
    CASBView();
    ~CASBView() override;

    // The first navigation, to the launch's start URL. Throws a class-library exception when it
    // fails. Nothing to navigate yet: the view hosts no engine.
    void NavigateToStart();

    // The window of the hosted engine control inside the view; null while none is hosted.
    HWND BrowserControlWindow() const { return nullptr; }

    // --- What the main frame's commands ask of the view ---------------------------------
    // Until the view hosts the engine, a navigation is only remembered (as the engine's
    // before-navigate will remember it) and going back has no page to go back to.
    void GoBack();
    void Navigate(LPCSTR url, DWORD flags, LPCSTR targetFrame, LPCSTR headers, const void* postData,
                  DWORD postLength);
    DWORD GetLastNavigateFlags() const { return m_dwLastNavigateFlags; }
    // The last navigation again, with its flags, frame and post bytes but no header text.
    void ReloadLastNavigation();
    const std::string& GetLastUrl() const { return m_strLastURL; }

    // The engine's own user agent ("" when the platform cannot report one).
    std::string m_strDefaultUserAgent;

protected:
    std::string m_strLastURL;
    DWORD m_dwLastNavigateFlags = 0;
    std::string m_strLastTargetFrame;
    std::string m_baLastPostData;

public:
    inline static const CRuntimeClass runtimeClass{"CASBView", &CView::runtimeClass,
                                                   &CreateObjectOf<CASBView>};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    int OnCreate(CREATESTRUCTA* cs);

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&CASBView::OnCreate>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CView::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

}  // namespace zr
