// The simulated HTML engine as a whole: where its pages come from, its boxes and clipboard,
// and the factory of its browser controls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/BrowserFactory.h"
#include "engine/sim/DesktopDialogs.h"
#include "engine/sim/HeadlessDialogs.h"
#include "engine/sim/PageSource.h"
#include "engine/sim/SiteMap.h"

namespace zr::engine::sim {

class SimBrowser;
class TaskRunner;
class WindowTaskRunner;

class SimEngine : public BrowserFactory {
public:
    SimEngine();
    ~SimEngine() override;
    SimEngine(const SimEngine&) = delete;
    SimEngine& operator=(const SimEngine&) = delete;

    SiteMap& siteMap() { return m_siteMap; }
    PageSource& pageSource() { return m_pageSource; }

    // The boxes of controls without a desktop (message boxes on the desktop otherwise).
    HeadlessDialogs& headlessDialogs() { return m_headlessDialogs; }

    // The text that cut and copy put aside for paste, shared by the engine's controls.
    std::string& clipboard() { return m_clipboard; }
    // Boundaries of multipart bodies, distinct and repeatable from run to run.
    std::string NextBoundary();

    // A control in its own window on the simulated desktop, loading through the engine's hidden
    // window; null when the window cannot be created.
    std::unique_ptr<WebBrowser> CreateBrowser(const BrowserCreation& creation) override;
    // The same with a window of the given class (another program's document window).
    std::unique_ptr<SimBrowser> CreateBrowserInWindow(const BrowserCreation& creation,
                                                      const char* className);
    std::shared_ptr<HtmlDocument> DocumentFromAccessibleObject(void* object) override;
    // A control without a window, whose pages load through `runner`.
    std::unique_ptr<SimBrowser> CreateHeadlessBrowser(TaskRunner& runner,
                                                      ControlSite* site = nullptr,
                                                      WebBrowserEvents* events = nullptr);

    // The controls alive now, oldest first.
    const std::vector<SimBrowser*>& browsers() const { return m_browsers; }
    SimBrowser* FindBrowser(HWND window) const;
    void Register(SimBrowser& browser);
    void Unregister(SimBrowser& browser);

private:
    SiteMap m_siteMap;
    PageSource m_pageSource{m_siteMap};
    HeadlessDialogs m_headlessDialogs;
    DesktopDialogs m_desktopDialogs;
    std::unique_ptr<WindowTaskRunner> m_taskRunner;  // made with the first windowed control
    std::string m_clipboard;
    int m_boundaries = 0;
    std::vector<SimBrowser*> m_browsers;
};

}  // namespace zr::engine::sim
