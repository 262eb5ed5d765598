// The Chromium engine: the factory of browser controls whose pages a real Chromium renders,
// headless, driven over its DevTools pipe. One browser process serves every control of the
// engine (each control is one page of it); it starts with the first control and is started
// again when it dies.
//
// On the simulated desktop the engine keeps the desktop's clock from running ahead of real
// time while controls exist (the browser's pages run on real time): a window timer of the
// engine's hidden window waits, while it takes the browser's messages, until real time has
// caught up with the desktop's.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/BrowserFactory.h"
#include "engine/chromium/DevToolsConnection.h"

namespace zr::engine::chromium {

class ChromiumBrowser;
class ChromiumProcess;
class NewWindowWatch;

struct ChromiumOptions {
    std::string binary;  // empty: ChromiumBinary()
    std::chrono::milliseconds startTimeout{20000};
    // A page that answers no command in this time is taken as hung.
    std::chrono::milliseconds hangTimeout{8000};
    // A document request with no answer in this time fails.
    std::chrono::milliseconds navigationTimeout{30000};
    // How often the engine takes the browser's messages (desktop milliseconds).
    unsigned pacingMs = 10;
};

class ChromiumEngine : public BrowserFactory {
public:
    using Clock = std::chrono::steady_clock;

    explicit ChromiumEngine(ChromiumOptions options = {});
    ~ChromiumEngine() override;
    ChromiumEngine(const ChromiumEngine&) = delete;
    ChromiumEngine& operator=(const ChromiumEngine&) = delete;

    // A control in its own window on the desktop; null when the browser cannot be started.
    std::unique_ptr<WebBrowser> CreateBrowser(const BrowserCreation& creation) override;
    // Only documents of this engine's own controls exist here: another program's page is none.
    std::shared_ptr<HtmlDocument> DocumentFromAccessibleObject(void* object) override;

    const ChromiumOptions& options() const { return m_options; }
    // Pages the engine answers itself, by full address (no server is asked for them).
    void AddPage(const std::string& url, std::string html);
    const std::string* FindPage(const std::string& url) const;

    // The connection to the running browser process; null while none runs.
    DevToolsConnection* connection() { return m_connection.get(); }
    // Starts the browser process if none runs; false when it cannot.
    bool EnsureStarted();
    // The token of the host's reserved request path (see PageScript.h).
    const std::string& token() const { return m_token; }
    // Ends the browser process at once, as if it had died (tests, and a browser that hangs).
    void KillBrowserProcess();

    // The controls alive now, oldest first.
    const std::vector<ChromiumBrowser*>& browsers() const { return m_browsers; }
    ChromiumBrowser* FindBrowser(HWND window) const;
    void Register(ChromiumBrowser& browser);
    void Unregister(ChromiumBrowser& browser);

    // Runs `task` from the desktop thread's message loop, after what is already posted.
    void Post(std::function<void()> task);
    // Takes the browser's messages and runs what they ask for, until `deadline` (real time).
    void RunUntil(Clock::time_point deadline);
    // The same until `done` holds or `timeout` has passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    // Target.attachedToTarget for a page this engine asked for: the session it got.
    std::string SessionOfTarget(const std::string& targetId) const;
    // A new page of the browser process; its target id, or empty on failure. Its session comes
    // with it (SessionOfTarget), paused until the control has set it up.
    std::string CreateTarget();

private:
    static LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void EnsureWindow();
    void UpdateTimer();
    void Pace();
    bool IsUrgent(const DevToolsMessage& message);
    void OnEvent(const DevToolsMessage& message);
    void OnBrowserEvent(const DevToolsMessage& message);
    ChromiumBrowser* BrowserOfSession(const std::string& sessionId) const;
    ChromiumBrowser* BrowserOfTarget(const std::string& targetId) const;
    void OnProcessLost();
    void RetireBrowserProcess();
    void RunUntilDeadline(Clock::time_point deadline);

    ChromiumOptions m_options;
    std::string m_token;
    std::unique_ptr<ChromiumProcess> m_process;
    std::unique_ptr<DevToolsConnection> m_connection;
    // Connections of browser processes that ended, kept until no dispatch can be using them.
    std::vector<std::unique_ptr<DevToolsConnection>> m_retired;
    std::vector<std::unique_ptr<ChromiumProcess>> m_retiredProcesses;
    int m_runDepth = 0;
    std::map<std::string, std::string> m_sessions;                        // target id -> session id
    std::map<std::string, std::unique_ptr<NewWindowWatch>> m_newWindows;  // by session id
    std::map<std::string, std::string> m_pages;                           // address -> HTML
    std::vector<ChromiumBrowser*> m_browsers;
    HWND m_window = nullptr;
    bool m_timerRunning = false;
    std::map<WPARAM, std::function<void()>> m_posted;
    WPARAM m_nextPost = 1;
    // The desktop's clock and real time when pacing began.
    DWORD m_paceStartTicks = 0;
    Clock::time_point m_paceStartReal;
    bool m_pacing = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace zr::engine::chromium
