#include "engine/sim/SimEngine.h"

#include <algorithm>
#include <cstdio>

#include "engine/sim/SimBrowser.h"

namespace zr::engine::sim {

SimEngine::SimEngine() = default;

SimEngine::~SimEngine() = default;

std::string SimEngine::NextBoundary() {
    char text[64];
    std::snprintf(text, sizeof text, "---------------------------zrsim%08d", ++m_boundaries);
    return text;
}

std::unique_ptr<WebBrowser> SimEngine::CreateBrowser(const BrowserCreation& /*creation*/) {
    return nullptr;
}

std::unique_ptr<SimBrowser> SimEngine::CreateHeadlessBrowser(TaskRunner& runner, ControlSite* site,
                                                             WebBrowserEvents* events) {
    return std::make_unique<SimBrowser>(*this, runner, site, events, nullptr);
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
