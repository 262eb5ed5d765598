// The browser's main view. Every top-level navigation to the start URL's server carries the
// five extra request headers (added by cancelling the engine's navigation and issuing it again
// with them); the navigation policy refuses or passes links before that; new windows are
// refused; each page gets the console script; the first completed page brings the main window
// forward and starts the process watch.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "browser/HtmlViewEx.h"
#include "browser/RequestHeaders.h"
#include "lockdown/ProcessWatch.h"

namespace zr {

class CCmdUI;
class ProcessImageLookup;

class CASBView : public CHtmlViewEx {
public:
    CASBView();
    ~CASBView() override;

    // The first navigation, to the launch's start URL, whose server becomes the launch host.
    void NavigateToStart();
    // Appends the missing extra headers for a navigation to `url`; true when a line was added.
    bool AddRequestHeaders(std::string& headers, const std::string& url);
    // Navigates again to the address of the last top-level navigation with its flags and target
    // frame. The body and the page's header text of the last re-issued navigation go with it only
    // when it went to that same address; otherwise it is a plain reload without a body. The
    // headers are added again on the way.
    void ReloadLastNavigation();
    DWORD GetLastNavigateFlags() const { return m_dwLastNavigateFlags; }
    const std::string& GetLastUrl() const { return m_strLastURL; }

    // The process watch's inputs, for the tick (and tests).
    const ProcessWatchInputs& watchInputs() const { return m_watchInputs; }
    HANDLE processWatchTimer() const { return ProcessWatchTimer; }
    const std::vector<BYTE>& lastPostData() const { return m_baLastPostData; }

    void OnBeforeNavigate2(engine::WebBrowser* browser, const std::string& url, DWORD flags,
                           const std::string& targetFrame, const std::vector<BYTE>& postData,
                           const std::string& headers, BOOL* cancel) override;
    void OnNavigateComplete2(const std::string& url) override;
    void OnDocumentComplete(const std::string& url) override;
    void OnNewWindow2(std::shared_ptr<engine::Dispatch>* browser, BOOL* cancel) override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnInitialUpdate() override;
    BOOL OnAmbientProperty(COleControlSite* site, engine::DISPID id,
                           engine::Variant* value) override;

    inline static const CRuntimeClass runtimeClass{"CASBView", &CHtmlViewEx::runtimeClass,
                                                   &CreateObjectOf<CASBView>};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    int OnCreate(CREATESTRUCTA* cs);
    void OnDestroy();
    void OnUpdateFilePrint(CCmdUI* cmdUI);

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&CASBView::OnCreate>(),
        ON_WM_DESTROY<&CASBView::OnDestroy>(),
        ON_UPDATE_COMMAND_UI<&CASBView::OnUpdateFilePrint>(ID_FILE_PRINT),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CHtmlViewEx::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    RequestHeaderContext HeaderContext() const;

    // Of the last top-level navigation (a frame's navigations leave them).
    std::string m_strLastURL;
    std::string m_strLastTargetFrame;
    // The body and the page's header text of the last re-issued top-level navigation, and the
    // address they went to.
    std::vector<BYTE> m_baLastPostData;
    std::string m_strLastPageHeaders;
    std::string m_strLastPostedURL;
    DWORD m_dwLastNavigateFlags = 0;
    HANDLE ProcessWatchTimer = nullptr;
    std::string m_strLaunchHost;
    std::unique_ptr<ProcessImageLookup> m_pImageLookup;
    ProcessWatchInputs m_watchInputs;
    ProcessWatchMemory m_watchMemory;
};

}  // namespace zr
