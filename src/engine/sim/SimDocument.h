// A loaded page: its node tree, its script interpreter, its focus, timers and events, and the
// document object the host sees.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/HtmlDocument.h"
#include "engine/sim/NavigationRequest.h"
#include "engine/sim/Url.h"

namespace zr::engine::sim {

class BrowsingContext;
class DomNode;
class DomTree;
class ScriptContext;
class ScriptObjectDispatch;
class SimBrowser;
struct ScriptError;

class SimDocument final : public HtmlDocument, public std::enable_shared_from_this<SimDocument> {
public:
    // Parses `html` (UTF-8) and prepares the page's script; no page script runs yet.
    static std::shared_ptr<SimDocument> Create(std::weak_ptr<BrowsingContext> context,
                                               const std::string& url, std::string_view html);
    ~SimDocument() override;
    SimDocument(const SimDocument&) = delete;
    SimDocument& operator=(const SimDocument&) = delete;

    // The host's view.
    std::shared_ptr<HtmlWindow> parentWindow() override;
    std::shared_ptr<HtmlElement> activeElement() override;
    std::shared_ptr<Dispatch> Script() override;
    std::shared_ptr<HtmlFramesCollection> frames() override;
    std::shared_ptr<HtmlLocation> location() override;
    std::u16string url() override;
    std::u16string title() override;
    HRESULT Exec(const GUID* group, DWORD commandId, DWORD options, const Variant* input,
                 Variant* output) override;
    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override;
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override;

    // The window that shows the page, and its control; null once the page is unloaded.
    std::shared_ptr<BrowsingContext> context() const;
    SimBrowser* browser() const;
    DomTree& tree() const { return *m_tree; }
    const Url& address() const { return m_address; }
    const std::string& urlText() const { return m_urlText; }
    ScriptContext& script() const { return *m_script; }
    bool IsUnloaded() const { return m_unloaded; }
    // The page is replaced or its window is gone: its timers stop and its scripts never run
    // again.
    void Unload();

    // Scripts.
    void RunPageScripts();
    // Runs global code; a script error is reported (and the call returns false).
    bool RunScript(std::string_view source, std::string_view url, int firstLine);
    HRESULT ExecScript(std::u16string_view code, std::u16string_view language);
    // The host's script-error command, else the engine's own question; scripts stop for good
    // unless the answer is to go on.
    void ReportScriptError(const ScriptError& error);
    bool scriptsEnabled() const { return m_scriptsEnabled && !m_unloaded; }
    // The event the host reads through window.event: the script error being reported.
    std::shared_ptr<Dispatch> currentEvent() const { return m_currentEvent; }
    std::shared_ptr<Dispatch> External();
    // The page's global object (its window) as a dispatch object.
    std::shared_ptr<ScriptObjectDispatch> GlobalDispatch();

    // Focus: the focused element, or null; the active element is the body then.
    DomNode* focused() const { return m_focused; }
    DomNode* ActiveNode() const;
    void Focus(DomNode* node);

    // Events and their default actions.
    // Fires `type` at `target` and its ancestors; false when a handler prevented the default.
    bool FireEvent(DomNode& target, std::string_view type, int keyCode = 0);
    void Click(DomNode& node);
    void Submit(DomNode& form, DomNode* submitter, bool fireSubmitEvent);
    void FireLoad();

    // Timers of setTimeout and setInterval: a retained function or code text.
    int StartPageTimer(int callbackKey, std::string code, UINT milliseconds, bool repeat);
    void StopPageTimer(int id);

    // Navigation asked for by the page: `href` resolved against the page's address.
    void NavigateTo(std::string_view href, std::string_view target, HistoryAction history);
    // The page's boxes.
    void Alert(const std::string& text);
    bool Confirm(const std::string& text);
    // Prints the page: the print dialog unless told not to ask.
    void Print(bool prompt);

private:
    struct PageTimer {
        int callbackKey = 0;
        std::string code;
        UINT interval = 0;
        bool repeat = false;
        UINT_PTR runnerId = 0;
    };

    SimDocument(std::weak_ptr<BrowsingContext> context, const std::string& url,
                std::string_view html);
    void ScheduleTimer(int id);
    void FireTimer(int id);
    void StopAllTimers();
    void SetScriptEvent(const ScriptError* error);

    std::weak_ptr<BrowsingContext> m_context;
    Url m_address;
    std::string m_urlText;
    std::unique_ptr<DomTree> m_tree;
    std::unique_ptr<ScriptContext> m_script;
    bool m_unloaded = false;
    bool m_scriptsEnabled = true;
    DomNode* m_focused = nullptr;
    std::shared_ptr<Dispatch> m_currentEvent;
    std::shared_ptr<Dispatch> m_external;
    std::shared_ptr<ScriptObjectDispatch> m_globalDispatch;
    std::shared_ptr<ScriptObjectDispatch> m_documentDispatch;
    std::map<int, PageTimer> m_timers;
    int m_nextTimerId = 1;
};

}  // namespace zr::engine::sim
