#include "engine/sim/SimEngine.h"

#include <algorithm>
#include <cstdio>

#include "engine/sim/AccessibleDocument.h"
#include "engine/sim/BrowserWindow.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/WindowTaskRunner.h"
#include "platform/Shell.h"

namespace zr::engine::sim {

SimEngine::SimEngine() = default;

SimEngine::~SimEngine() = default;

std::string SimEngine::NextBoundary() {
    char text[64];
    std::snprintf(text, sizeof text, "---------------------------zrsim%08d", ++m_boundaries);
    return text;
}

std::unique_ptr<WebBrowser> SimEngine::CreateBrowser(const BrowserCreation& creation) {
    return CreateBrowserInWindow(creation, BrowserWindow::kClassName);
}

std::unique_ptr<SimBrowser> SimEngine::CreateBrowserInWindow(const BrowserCreation& creation,
                                                             const char* className) {
    if (!m_taskRunner) {
        m_taskRunner = std::make_unique<WindowTaskRunner>();
        // On the desktop the engine sends the platform's user agent.
        char userAgent[1024] = {};
        DWORD size = sizeof userAgent;
        if (ObtainUserAgentString(0, userAgent, &size) == S_OK) {
            m_pageSource.SetUserAgent(userAgent);
        }
    }
    HWND window = BrowserWindow::Create(className, creation.parent, creation.rect, creation.style,
                                        creation.controlId);
    if (window == nullptr) {
        return nullptr;
    }
    auto browser = std::make_unique<SimBrowser>(*this, *m_taskRunner, m_desktopDialogs,
                                                creation.site, creation.events, window);
    BrowserWindow::Attach(window, browser.get());
    return browser;
}

std::shared_ptr<HtmlDocument> SimEngine::DocumentFromAccessibleObject(void* object) {
    return TakeAccessibleDocument(object);
}

std::unique_ptr<SimBrowser> SimEngine::CreateHeadlessBrowser(TaskRunner& runner, ControlSite* site,
                                                             WebBrowserEvents* events) {
    return std::make_unique<SimBrowser>(*this, runner, m_headlessDialogs, site, events, nullptr);
}

SimBrowser* SimEngine::FindBrowser(HWND window) const {
    auto found = std::find_if(m_browsers.begin(), m_browsers.end(), [window](SimBrowser* browser) {
        return browser->window() == window;
    });
    return found == m_browsers.end() ? nullptr : *found;
}

void SimEngine::Register(SimBrowser& browser) {
    m_browsers.push_back(&browser);
}

void SimEngine::Unregister(SimBrowser& browser) {
    std::erase(m_browsers, &browser);
}

}  // namespace zr::engine::sim
