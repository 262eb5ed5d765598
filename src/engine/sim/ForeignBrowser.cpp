#include "engine/sim/ForeignBrowser.h"

#include "engine/BrowserFactory.h"
#include "engine/sim/BrowserWindow.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimEngine.h"
#include "engine/sim/Utf.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ForeignWindows.h"

namespace zr::engine::sim {

ForeignBrowser::ForeignBrowser(SimEngine& engine, const std::string& frameClass, DWORD processId,
                               const std::string& title) {
    zr::sim::Desktop& desktop = zr::sim::Desktop::Current();
    {
        zr::sim::BatonGuard guard(desktop.baton());
        zr::sim::ForeignWindowSetup setup;
        setup.className = frameClass;
        setup.title = title;
        setup.processId = processId;
        setup.rect = {40, 40, 1000, 760};
        m_frame = desktop.foreignWindows().Create(setup);
    }
    RECT client{};
    GetClientRect(m_frame, &client);
    BrowserCreation creation;
    creation.parent = m_frame;
    creation.rect = client;
    creation.style = WS_CHILD | WS_VISIBLE;
    // The other program hosts the control on a site of its own: no host answers apply.
    m_browser = engine.CreateBrowserInWindow(creation, BrowserWindow::kDocumentClassName);
}

ForeignBrowser::~ForeignBrowser() {
    m_browser.reset();
    if (IsWindow(m_frame)) {
        DestroyWindow(m_frame);
    }
}

void ForeignBrowser::Navigate(const std::string& url) {
    m_browser->Navigate2(FromUtf8(url), Variant(), Variant(), {}, Variant());
}

HWND ForeignBrowser::documentWindow() const {
    return m_browser ? m_browser->window() : nullptr;
}

}  // namespace zr::engine::sim
