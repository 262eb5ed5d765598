// One control of the Chromium engine: a page of the browser process behind a child window of
// the host, with the control's operations and events.
//
// How the control's events come about:
// - BeforeNavigate2: from Navigate2 itself, and for the page's own navigations from the
//   document request, which the engine holds (Fetch) until the host has answered. A host that
//   re-issues the held navigation with Navigate2 (same frame, same address) has the held
//   request go on with the original headers plus the host's, and the host's method and body.
// - NavigateComplete2: when the new document announces itself, before any of its scripts ran
//   (the script injected into every document asks the host synchronously); for a document that
//   cannot (the browser's own error page), when it has loaded.
// - DocumentComplete: the frame's loading stopped (frames), the load event (the top page).
// - NavigateError: a document answered with an HTTP error or not at all (held before the
//   answer reaches the page, so that a cancel keeps the page where it was), a navigation that
//   takes too long, a page that hangs, a browser process that died.
// - NewWindow2: a page opened a window; the engine fails its first request, closes it and, if
//   the host hands a browser, navigates that one there.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/BrowserFactory.h"
#include "engine/ControlSite.h"
#include "engine/HtmlElement.h"
#include "engine/WebBrowser.h"
#include "engine/WebBrowserEvents.h"
#include "engine/chromium/DevToolsConnection.h"
#include "engine/chromium/DevToolsEvents.h"
#include "engine/chromium/FrameTable.h"
#include "engine/chromium/HostCallProtocol.h"

namespace zr::engine::chromium {

class ChromiumEngine;

// What the DOM adapters hold: the control while it lives.
struct BrowserLink {
    class ChromiumBrowser* browser = nullptr;
};

class ChromiumBrowser final : public WebBrowser {
public:
    using Clock = std::chrono::steady_clock;

    // `window` is the control's window on the desktop; site and events may be null and must
    // outlive the control.
    ChromiumBrowser(ChromiumEngine& engine, const BrowserCreation& creation, HWND window);
    ~ChromiumBrowser() override;
    ChromiumBrowser(const ChromiumBrowser&) = delete;
    ChromiumBrowser& operator=(const ChromiumBrowser&) = delete;

    // Gets its page from the browser process and sets it up; false when that fails.
    bool Open();

    HRESULT Navigate2(std::u16string_view url, const Variant& flags, const Variant& targetFrameName,
                      const std::vector<BYTE>& postData, const Variant& headers) override;
    std::shared_ptr<HtmlDocument> Document() override;
    HRESULT ExecWB(DWORD commandId, DWORD options, const Variant* input, Variant* output) override;
    HRESULT GoBack() override;
    HRESULT Refresh() override;
    std::u16string LocationURL() override;
    HWND window() override { return m_window; }

    // --- from the engine ---------------------------------------------------------------------
    const std::string& sessionId() const { return m_sessionId; }
    const std::string& targetId() const { return m_targetId; }
    // Events of the page's session.
    void OnEvent(const DevToolsMessage& message);
    // Each event of the page's session as it arrives, before its turn: notes the document
    // requests the browser holds for the engine.
    void OnArrival(const DevToolsMessage& message);
    // Whether the event must be handled at once, even while the host waits for the browser: a
    // page that waits synchronously for the host.
    bool IsUrgent(const DevToolsMessage& message) const;
    // On every pacing tick: a page that stopped answering, a document that does not come.
    void CheckHealth(Clock::time_point now);
    // The browser process is gone: the error is raised and a new page opened when it can be.
    void OnProcessLost();
    // A page this control opened asks for a new window (its first request: address, method,
    // body, headers): NewWindow2, then the host's browser is navigated there.
    void OpenNewWindow(const std::string& url, const std::string& method, const std::string& body);

    // --- for the frames' browser objects --------------------------------------------------------
    // Navigates that frame alone; E_FAIL when it is gone.
    HRESULT NavigateFrame(const std::string& frameId, std::u16string_view url, const Variant& flags,
                          const std::vector<BYTE>& postData, const Variant& headers);
    HRESULT ReloadFrame(const std::string& frameId);

    // --- for the DOM adapters and the candidate's actions -----------------------------------
    const FrameTable& frames() const { return m_frames; }
    const std::shared_ptr<BrowserLink>& link() const { return m_link; }
    // Runs `code` in the frame's document as a script of the page.
    HRESULT ExecScript(const std::string& frameId, std::u16string_view code, Variant* result);
    // Evaluates an expression in the frame's document; its value comes back as JSON. An error
    // at once while the page waits for the host (its script cannot run then) or is between two
    // documents (see CallDocument).
    CommandResult Evaluate(const std::string& frameId, const std::string& expression,
                           bool userGesture = false);
    std::shared_ptr<HtmlElement> ActiveElement(const std::string& frameId);
    // The event of a script error while the host is told of it; null otherwise.
    std::shared_ptr<Dispatch> currentEvent() const { return m_currentEvent; }
    // The engine's print box, then the page as a PDF document (kept in printed()).
    void Print(const std::string& frameId, bool prompt);
    void RecordCommand(std::string command) { m_commands.push_back(std::move(command)); }
    // The opener the host set on a frame's window.
    Variant& OpenerOf(const std::string& frameId) { return m_openers[frameId]; }

    // The page as the screen shows it: a PNG picture; nothing when the page does not answer.
    std::optional<std::string> CaptureScreenshot();
    // Sends a command to the page's session (for the candidate's actions).
    CommandResult CallPage(std::string_view method, Json params);
    // A command that the page's document answers. While the browser holds the top-level page's
    // next document request for the engine, the page answers none until that document is
    // there: such a command fails at once (GivenUp) instead of waiting for the engine itself.
    CommandResult CallDocument(std::string_view method, Json params);
    // A document of the top-level page is on its way: asked for and not yet complete.
    bool Loading() const;
    void SendPage(std::string_view method, Json params);

    // What happened, for tests and transcripts.
    const std::vector<std::string>& commands() const { return m_commands; }
    const std::vector<std::string>& printed() const { return m_printed; }
    const std::vector<ScriptException>& scriptErrors() const { return m_scriptErrors; }
    const std::vector<ConsoleCall>& consoleCalls() const { return m_consoleCalls; }
    const std::vector<std::string>& newWindows() const { return m_newWindows; }

    // The control's window: input for the page, its size.
    bool OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    // A navigation the host asked for, waiting for its document request.
    struct HostNavigation {
        std::string url;
        std::string method;
        std::string body;
        HeaderList headers;
    };
    // The document request held while BeforeNavigate2 runs for it.
    struct HeldRequest {
        const PausedRequest* request = nullptr;
        std::optional<HostNavigation> continuation;  // set by a Navigate2 that re-issues it
    };
    // A page waiting for the host in a synchronous call, with the script the host ran meanwhile.
    struct WaitingCall {
        std::string frameId;
        std::vector<std::string> deferredScripts;
    };
    // A document request that went out, until its answer is seen.
    struct PendingDocument {
        std::string url;
        std::string frameId;
        std::string networkId;
        Clock::time_point deadline;
        bool reported = false;
    };

    template <class Raise>
    bool Fire(Raise&& raise);
    // The navigating window's browser object: the control for the page, the frame's own for a
    // frame.
    bool FireBeforeNavigate2(const std::string& frameId, const std::string& url, LONG flags,
                             const std::string& target, const std::string& body,
                             const std::string& headers, bool& cancel);
    std::shared_ptr<Dispatch> BrowserObjectOf(const std::string& frameId);
    // BeforeNavigate2 for the frame, then the navigation unless the host cancels or re-issues it.
    void NavigateIn(const std::string& frameId, const std::string& address, LONG flags,
                    const std::string& target, const std::string& body,
                    const std::string& headerText);
    bool FireNavigateComplete2(const std::string& url);
    bool FireDocumentComplete(const std::string& url);
    bool FireNavigateError(const std::string& url, const std::string& frame, LONG code,
                           bool& cancel);

    bool SetUpPage();
    void ResetPageState();
    void StartNavigation(const std::string& frameId, const HostNavigation& navigation);
    void ShowErrorPage(const std::string& url, LONG code);

    // Page events.
    void OnRequestPaused(const PausedRequest& paused);
    void OnDocumentRequest(const PausedRequest& paused);
    void OnDocumentResponse(const PausedRequest& paused);
    void OnFrameNavigated(const FrameNavigation& navigation);
    void OnDocumentStart(const std::string& frameId, const HostCall& call);
    void Complete(const std::string& frameId);
    void OnLoadingFailed(const Json& params);
    void OnConsoleCall(const ConsoleCall& call);
    void OnDialog(const Json& params);
    void ReportScriptError(ScriptException exception);
    void OnPageLost(LONG code);

    // The page's synchronous requests to the host.
    void OnHostRequest(const PausedRequest& paused);
    Json AnswerHostCall(const std::string& frameId, const HostCall& call);
    std::shared_ptr<Dispatch> External();

    void Continue(const PausedRequest& paused, const HostNavigation* navigation);
    void Fail(const PausedRequest& paused);
    void FulfillFromPages(const PausedRequest& paused, const std::string& html);
    std::string FrameName(const std::string& frameId) const;
    void ResizePage();
    bool SendKey(UINT virtualKey);

    ChromiumEngine& m_engine;
    ControlSite* m_site;
    WebBrowserEvents* m_events;
    HWND m_window;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::shared_ptr<BrowserLink> m_link = std::make_shared<BrowserLink>();

    std::string m_targetId;
    std::string m_sessionId;
    FrameTable m_frames;
    bool m_hasDocument = false;  // a document of the host's navigations has arrived
    std::map<std::string, HostNavigation> m_hostNavigations;  // by frame
    std::map<std::string, bool> m_reloading;                  // frames reloading without events
    std::map<std::string, std::shared_ptr<class ChromiumFrameBrowser>> m_frameBrowsers;
    HeldRequest* m_held = nullptr;
    std::vector<WaitingCall> m_waitingCalls;
    std::map<std::string, PendingDocument> m_pendingDocuments;  // by request id
    // The top-level page's document requests that the browser holds for the engine (request
    // ids, from their arrival until the engine answers them).
    std::set<std::string> m_heldDocuments;
    std::set<std::string> m_reportedRequests;  // network ids whose failure the host heard of
    int m_dialogOpen = 0;
    std::shared_ptr<Dispatch> m_external;
    bool m_externalAsked = false;
    std::shared_ptr<Dispatch> m_currentEvent;
    std::map<std::string, Variant> m_openers;
    // The page's liveness: the last probe sent and whether its answer came.
    Clock::time_point m_probeSent;
    bool m_probePending = false;

    std::vector<std::string> m_commands;
    std::vector<std::string> m_printed;
    std::vector<ScriptException> m_scriptErrors;
    std::vector<ConsoleCall> m_consoleCalls;
    std::vector<std::string> m_newWindows;
};

}  // namespace zr::engine::chromium
