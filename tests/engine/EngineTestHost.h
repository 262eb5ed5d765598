// A host for the simulated engine in tests: it records the control's events, answers its host
// callbacks like the browser view does (the external object, the script-error command), and
// lets a test act inside BeforeNavigate2.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ControlSite.h"
#include "engine/MemberDispatch.h"
#include "engine/WebBrowserEvents.h"

namespace zr::engine::testing {

struct ScriptErrorSeen {
    Variant errorLine;
    Variant errorMessage;
    Variant errorUrl;
};

struct NavigationSeen {
    std::string url;
    LONG flags;
    std::string target;
    std::vector<BYTE> postData;
    std::string headers;
    std::shared_ptr<Dispatch> browser;  // the navigating window's browser object
};

class EngineTestHost : public ControlSite,
                       public DocHostUIHandler,
                       public DocHostShowUI,
                       public OleCommandTarget,
                       public WebBrowserEvents {
public:
    // The events that matter for navigation, one line each ("BeforeNavigate2 <url>", ...).
    std::vector<std::string> events;
    std::vector<NavigationSeen> navigations;
    std::vector<ScriptErrorSeen> scriptErrors;
    std::vector<std::string> statusTexts;

    // Called inside BeforeNavigate2 after recording; may cancel and navigate again.
    std::function<void(const NavigationSeen& navigation, bool& cancel)> onBeforeNavigate;
    // Called inside NavigateComplete2 after recording (the browser view injects its console
    // script there).
    std::function<void(const std::u16string& url)> onNavigateComplete;
    bool cancelNewWindows = false;
    bool cancelNavigateErrors = false;
    // The script-error answer: scripts go on (true), stop (false), or no answer (the engine's
    // own box decides).
    std::optional<bool> scriptErrorGoOn = true;
    std::shared_ptr<Dispatch> external;
    bool answerAmbient = true;

    // ControlSite
    bool OnAmbientProperty(DISPID id, Variant* value) override;
    DocHostUIHandler* docHostUIHandler() override { return this; }
    DocHostShowUI* docHostShowUI() override { return showsUI ? this : nullptr; }
    OleCommandTarget* commandTarget() override { return this; }

    // DocHostUIHandler
    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT ShowContextMenu(DWORD menuId, const POINT& screenPoint) override;
    HRESULT GetExternal(std::shared_ptr<Dispatch>* object) override;
    HRESULT TranslateAccelerator(const MSG& message) override;
    HRESULT ShowUI() override { return S_OK; }
    HRESULT HideUI() override { return S_OK; }
    HRESULT UpdateUI() override { return S_OK; }
    HRESULT EnableModeless(BOOL /*enable*/) override { return E_NOTIMPL; }
    HRESULT OnDocWindowActivate(BOOL /*activate*/) override { return E_NOTIMPL; }
    HRESULT OnFrameWindowActivate(BOOL /*activate*/) override { return E_NOTIMPL; }
    HRESULT GetOptionKeyPath(std::u16string* key) override;
    HRESULT TranslateUrl(std::u16string_view url, std::u16string* translated) override;

    // DocHostShowUI: the host shows the page's boxes (answering OK) and the help.
    HRESULT ShowMessage(HWND window, std::u16string_view text, std::u16string_view caption,
                        DWORD type, LRESULT* result) override;
    HRESULT ShowHelp(HWND window, std::u16string_view helpFile, UINT command, DWORD data,
                     const POINT& point) override;
    bool showsUI = false;
    std::vector<std::string> messagesShown;
    int helpShown = 0;

    // OleCommandTarget: the script-error command, read as the browser view reads it.
    HRESULT Exec(const GUID* group, DWORD commandId, DWORD options, const Variant* input,
                 Variant* output) override;

    // WebBrowserEvents
    void BeforeNavigate2(const std::shared_ptr<Dispatch>& browser, const std::u16string& url,
                         LONG flags, const std::u16string& targetFrameName,
                         const std::vector<BYTE>& postData, const std::u16string& headers,
                         bool& cancel) override;
    void NewWindow2(std::shared_ptr<Dispatch>* browser, bool& cancel) override;
    void NavigateComplete2(const std::u16string& url) override;
    void DocumentComplete(const std::u16string& url) override;
    void NavigateError(const std::u16string& url, const std::u16string& frame, LONG statusCode,
                       bool& cancel) override;
    void StatusTextChange(const std::u16string& text) override;

    DWORD hostFlags = 0x4;
    int contextMenus = 0;
    bool handleContextMenu = true;
};

// An external object like the system's: named methods with string and boolean arguments.
// Every call is recorded as "Name(arguments)".
class RecordingExternal : public MemberDispatch {
public:
    RecordingExternal();
    std::vector<std::string> calls;
    std::string version = "1.2.3.4";
    bool canPrint = false;
};

std::string Narrow(std::u16string_view text);

}  // namespace zr::engine::testing
