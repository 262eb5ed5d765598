// The simulated browser control: one top-level window of pages, its history, its events to the
// host and its host callbacks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ControlSite.h"
#include "engine/WebBrowser.h"
#include "engine/WebBrowserEvents.h"
#include "engine/sim/BrowserInput.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/SessionHistory.h"

namespace zr::engine::sim {

class BrowsingContext;
class EngineDialogs;
class SimDocument;
class SimEngine;
class TaskRunner;

// The ambient properties as the site last answered them, and how often it was asked.
struct AmbientState {
    LONG dlControl = 0;
    bool userMode = true;
    bool offlineIfNotConnected = false;
    bool silent = false;
    int queries = 0;
};

class SimBrowser final : public WebBrowser {
public:
    // `site` and `events` may be null; they, the runner, the dialogs and the engine outlive the
    // browser. `window` is the control's window (null without a desktop); the browser destroys
    // it when it goes.
    SimBrowser(SimEngine& engine, TaskRunner& runner, EngineDialogs& dialogs, ControlSite* site,
               WebBrowserEvents* events, HWND window);
    ~SimBrowser() override;
    SimBrowser(const SimBrowser&) = delete;
    SimBrowser& operator=(const SimBrowser&) = delete;

    HRESULT Navigate2(std::u16string_view url, const Variant& flags, const Variant& targetFrameName,
                      const std::vector<BYTE>& postData, const Variant& headers) override;
    std::shared_ptr<HtmlDocument> Document() override;
    HRESULT ExecWB(DWORD commandId, DWORD options, const Variant* input, Variant* output) override;
    HRESULT GoBack() override;
    HRESULT Refresh() override;
    std::u16string LocationURL() override;
    HWND window() override { return m_window; }

    SimEngine& engine() const { return m_engine; }
    TaskRunner& runner() const { return m_runner; }
    EngineDialogs& dialogs() const { return m_dialogs; }
    ControlSite* site() const { return m_site; }
    DocHostUIHandler* uiHandler() const { return m_site ? m_site->docHostUIHandler() : nullptr; }
    BrowsingContext& top() const { return *m_top; }
    SessionHistory& history() { return m_history; }
    // The document that holds the focus: the top one, or a frame's when the focus is in it.
    std::shared_ptr<SimDocument> FocusedDocument() const;

    // The control's window takes the keyboard focus (an element of its page got the focus).
    void TakeFocus();
    // Messages of the control's window; false for those left to default processing.
    bool OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    void ReadAmbientProperties();
    const AmbientState& ambient() const { return m_ambient; }
    // The host's flags and double-click mode, read when the control was created.
    const DOCHOSTUIINFO& hostInfo() const { return m_hostInfo; }

    // Events to the host. Each returns false when the host destroyed the browser meanwhile; the
    // caller must then touch nothing of it.
    bool FireBeforeNavigate2(const std::shared_ptr<Dispatch>& browser, const std::string& url,
                             LONG flags, const std::string& target, const std::string& body,
                             const std::string& headers, bool& cancel);
    bool FireNewWindow2(std::shared_ptr<Dispatch>* browser, bool& cancel);
    bool FireNavigateComplete2(const std::string& url);
    bool FireDocumentComplete(const std::string& url);
    bool FireNavigateError(const std::string& url, const std::string& frame, LONG statusCode,
                           bool& cancel);
    bool FireStatusTextChange(const std::string& text);
    bool FireTitleChange(const std::string& title);
    bool FireCommandStateChange(LONG command, bool enabled);
    bool FireDownloadBegin();
    bool FireDownloadComplete();
    bool FireWindowClosing(bool& cancel);

    // A page's box (alert, confirm): the host may show it; otherwise the engine's own.
    int ShowMessage(std::u16string_view text, std::u16string_view caption, UINT type);
    // A navigation that needs a new window: NewWindow2, then the host's browser if it gave one
    // (its window is returned; null when the window was refused or none was given).
    std::shared_ptr<Dispatch> OpenNewWindow(const std::string& url);

    // What happened, for tests and transcripts.
    void RecordCommand(std::string command) { m_commands.push_back(std::move(command)); }
    const std::vector<std::string>& commands() const { return m_commands; }
    void RecordScriptError(const ScriptError& error) { m_scriptErrors.push_back(error); }
    const std::vector<ScriptError>& scriptErrors() const { return m_scriptErrors; }
    // Addresses asked for in a new window, with the outcome ("refused", "opened").
    const std::vector<std::string>& newWindows() const { return m_newWindows; }

private:
    template <class Raise>
    bool Fire(Raise&& raise);

    SimEngine& m_engine;
    TaskRunner& m_runner;
    EngineDialogs& m_dialogs;
    ControlSite* m_site;
    WebBrowserEvents* m_events;
    HWND m_window;
    BrowserInput m_input{*this};
    UINT m_getObjectMessage = 0;  // "WM_HTML_GETOBJECT", registered with the window
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::shared_ptr<BrowsingContext> m_top;
    SessionHistory m_history;
    AmbientState m_ambient;
    DOCHOSTUIINFO m_hostInfo{sizeof(DOCHOSTUIINFO), 0, 0};
    std::vector<std::string> m_commands;
    std::vector<ScriptError> m_scriptErrors;
    std::vector<std::string> m_newWindows;
};

}  // namespace zr::engine::sim
