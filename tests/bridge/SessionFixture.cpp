#include "bridge/SessionFixture.h"

#include "bridge/ScriptBridge.h"
#include "bridge/WebBrowser2.h"
#include "browser/ASBView.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlWindow.h"
#include "engine/sim/HttpMessage.h"
#include "engine/sim/SimBrowser.h"
#include "platform/Text.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Keyboard.h"

namespace zr::test {
namespace {

constexpr const char* kLink = "arsb:url=aHR0cHM6Ly9leGFtLmV4YW1wbGUvc3RhcnQ&lang=en";
constexpr const char* kWarning = "Part of Ardentis Zeruru's security processes";
// Long enough for the splash window to have gone by itself.
constexpr DWORD kPastSplash = 2500;

}  // namespace

void SessionFixture::Begin(const std::string& examPage) {
    Serve(kStartUrl, examPage);
    Answer(kWarning);
    ASSERT_TRUE(StartSession(app, kLink));
    RunSessionFor(app, kPastSplash);
    ASSERT_NE(app.mainView, nullptr);
}

void SessionFixture::TearDown() {
    if (app.m_pMainWnd != nullptr) {
        external().SB_CloseAS();
        RunSessionFor(app, 500);
        FinishSession(app);
    }
}

void SessionFixture::Serve(const std::string& url, const std::string& html) {
    simEngine.siteMap().AddHtml(url, html);
}

CScriptBridge& SessionFixture::external() {
    return *app.external;
}

void SessionFixture::RunExamScript(const std::string& code) {
    engine::Variant ignored;
    app.mainView->GetHtmlDocument()->parentWindow()->execScript(AnsiToWide(code), u"javascript",
                                                                &ignored);
}

void SessionFixture::RunScriptIn(CWebBrowser2& browser, const std::string& code) {
    const std::shared_ptr<engine::HtmlDocument> document = DocumentOf(browser);
    ASSERT_NE(document, nullptr);
    engine::Variant ignored;
    document->parentWindow()->execScript(AnsiToWide(code), u"javascript", &ignored);
}

std::shared_ptr<engine::HtmlDocument> SessionFixture::DocumentOf(CWebBrowser2& browser) {
    return engine::QueryInterface<engine::HtmlDocument>(browser.GetDocument());
}

engine::sim::SimBrowser& SessionFixture::SimBrowserOf(const CWebBrowser2& browser) {
    return *simEngine.FindBrowser(browser.m_hWnd);
}

std::vector<const engine::sim::HttpRequest*> SessionFixture::RequestsTo(const std::string& url) {
    std::vector<const engine::sim::HttpRequest*> found;
    for (const engine::sim::HttpRequest& request : simEngine.siteMap().requests()) {
        if (request.url == url) {
            found.push_back(&request);
        }
    }
    return found;
}

void SessionFixture::Press(std::initializer_list<UINT> keys) {
    sim::BatonGuard guard(desktop().baton());
    for (const UINT key : keys) {
        desktop().keyboard().Key(key, false);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        desktop().keyboard().Key(*key, true);
    }
}

void SessionFixture::ClickAt(POINT screen) {
    sim::BatonGuard guard(desktop().baton());
    desktop().keyboard().Click(screen);
}

void SessionFixture::ClickCloseButton(HWND window) {
    // The caption lies right above the client area; its close button is its last button.
    RECT client{};
    GetClientRect(window, &client);
    POINT corner{client.right, 0};
    ClientToScreen(window, &corner);
    ClickAt({corner.x - GetSystemMetrics(SM_CXSIZE) / 2,
             corner.y - GetSystemMetrics(SM_CYCAPTION) / 2});
}

RECT SessionFixture::WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

DWORD SessionFixture::Style(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}

}  // namespace zr::test
