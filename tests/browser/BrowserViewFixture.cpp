#include "browser/BrowserViewFixture.h"

#include <algorithm>

#include "browser/ASBView.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlWindow.h"
#include "engine/sim/SimBrowser.h"
#include "framework/CCreateContext.h"
#include "framework/CFrameWnd.h"
#include "framework/CToolBar.h"
#include "platform/Crypt.h"
#include "platform/Text.h"

namespace zr::test {
namespace {

constexpr UINT kMainFrameResource = 128;

// The main frame's stand-in: a frame with the standard toolbar the toolbar rule shows and hides.
class ToolbarFrame : public CFrameWnd {
public:
    CToolBar toolBar;

protected:
    int OnCreate(CREATESTRUCTA* cs) {
        if (CFrameWnd::OnCreate(cs) == -1) {
            return -1;
        }
        return toolBar.CreateEx(this) ? 0 : -1;
    }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&ToolbarFrame::OnCreate>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CFrameWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

}  // namespace

BrowserViewFixture::BrowserViewFixture() : app(std::make_unique<CASBApp>()) {
    app->ieVersion = "11.0";
    app->securityCodeMode = CALG_SHA_256;
}

BrowserViewFixture::~BrowserViewFixture() {
    if (frame != nullptr && IsWindow(frame->m_hWnd)) {
        frame->DestroyWindow();
    }
    app.reset();
}

void BrowserViewFixture::CreateMainWindow(const std::string& targetUrl) {
    app->targetUrl = targetUrl;
    auto* main = new ToolbarFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS<CASBView>();
    ASSERT_TRUE(main->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW, nullptr, &context));
    frame = main;
    app->m_pMainWnd = frame;
    frame->SetWindowPos(nullptr, 0, 0, 1024, 768, SWP_NOZORDER);
    frame->InitialUpdateFrame(nullptr, TRUE);
    view = app->mainView;
    ASSERT_NE(view, nullptr);
}

void BrowserViewFixture::Start(const std::string& targetUrl) {
    CreateMainWindow(targetUrl);
    view->NavigateToStart();
    RunFor(500);
}

void BrowserViewFixture::Serve(const std::string& url, std::string html) {
    simEngine.siteMap().AddHtml(url, std::move(html));
}

const std::vector<engine::sim::HttpRequest>& BrowserViewFixture::Requests() {
    return simEngine.siteMap().requests();
}

std::string BrowserViewFixture::HeaderOf(const engine::sim::HttpRequest& request,
                                         const std::string& name) {
    for (const engine::sim::HttpHeader& header : request.headers) {
        if (header.name == name) {
            return header.value;
        }
    }
    return "<none>";
}

std::vector<std::string> BrowserViewFixture::ViewLog() {
    std::vector<std::string> lines = LastRunLines();
    // The banner's lines belong to the application object, not to the view.
    constexpr std::size_t kBannerLines = 3;
    lines.erase(lines.begin(),
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(kBannerLines, lines.size())));
    return lines;
}

engine::sim::SimBrowser& BrowserViewFixture::Browser() {
    return *simEngine.FindBrowser(view->BrowserControlWindow());
}

void BrowserViewFixture::RunPageScript(const std::string& code) {
    const auto window = view->GetHtmlDocument()->parentWindow();
    engine::Variant ignored;
    window->execScript(AnsiToWide(code), u"javascript", &ignored);
}

bool BrowserViewFixture::ToolbarVisible() {
    const CControlBar* bar = frame->GetControlBar(AFX_IDW_TOOLBAR);
    return bar != nullptr && IsWindowVisible(bar->m_hWnd);
}

}  // namespace zr::test
