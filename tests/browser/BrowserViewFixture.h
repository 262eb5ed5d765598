// The browser view's tests: an application object with a start URL, the simulated engine, and
// the main frame with its view as start-up makes them; helpers to run the message loop and to
// read the requests the engine sent and the log lines the view wrote.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationFixture.h"

namespace zr {
class CASBView;
class CFrameWnd;
}  // namespace zr

namespace zr::engine::sim {
class SimBrowser;
}

namespace zr::test {

class BrowserViewFixture : public ApplicationFixture {
protected:
    static constexpr const char* kStart = "http://exam.test/start.htm";

    BrowserViewFixture();
    ~BrowserViewFixture() override;

    // The main frame (with a toolbar) and its view, the application's main window.
    void CreateMainWindow(const std::string& targetUrl = kStart);
    // Creates the main window, makes the first navigation and lets the page load.
    void Start(const std::string& targetUrl = kStart);

    void Serve(const std::string& url, std::string html);
    // Requests the engine sent, in order (the site map keeps them).
    const std::vector<engine::sim::HttpRequest>& Requests();
    static std::string HeaderOf(const engine::sim::HttpRequest& request, const std::string& name);
    // The view's log lines of this test, without their time stamps.
    std::vector<std::string> ViewLog();
    engine::sim::SimBrowser& Browser();
    // Runs script in the page as the candidate's page would.
    void RunPageScript(const std::string& code);
    bool ToolbarVisible();

    std::unique_ptr<CASBApp> app;
    CFrameWnd* frame = nullptr;
    CASBView* view = nullptr;
};

}  // namespace zr::test
