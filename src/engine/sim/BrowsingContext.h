// A window that shows one document at a time: a browser control's top-level window or one of
// its frames. It carries navigations from BeforeNavigate2 to the loaded page, loads the page's
// frames and reports the document complete once they are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Variant.h"
#include "engine/sim/NavigationRequest.h"

namespace zr::engine::sim {

class DomNode;
class SimBrowser;
class SimDocument;
class SimFrameBrowser;
class SimFrames;
class SimLocation;
class SimWindow;

class BrowsingContext : public std::enable_shared_from_this<BrowsingContext> {
public:
    static constexpr int kMaxFrameDepth = 8;

    BrowsingContext(SimBrowser& browser, BrowsingContext* parent, std::string name,
                    const DomNode* frameElement);
    BrowsingContext(const BrowsingContext&) = delete;
    BrowsingContext& operator=(const BrowsingContext&) = delete;

    // Null once the control is gone or the frame was removed.
    SimBrowser* browser() const { return m_browser; }
    BrowsingContext* parent() const { return m_parent; }
    BrowsingContext& top();
    const std::string& name() const { return m_name; }
    // The frame or iframe element of the parent's page that shows this window (frames only).
    const DomNode* frameElement() const { return m_frameElement; }
    std::shared_ptr<SimDocument> document() const { return m_document; }
    const std::vector<std::shared_ptr<BrowsingContext>>& children() const { return m_children; }
    // This window or the first frame below it with that name.
    BrowsingContext* FindFrame(std::string_view name);

    // The objects that stand for this window, stable across its documents.
    std::shared_ptr<SimWindow> window();
    // The browser object that BeforeNavigate2 names: the control itself for the top-level
    // window (borrowed: valid while the control lives), a frame's own object for a frame.
    std::shared_ptr<Dispatch> browserObject();
    std::shared_ptr<SimLocation> location();
    std::shared_ptr<SimFrames> frames();

    const Variant& opener() const { return m_opener; }
    void set_opener(Variant opener) { m_opener = std::move(opener); }

    // Raises BeforeNavigate2 (unless the request says not to) and, unless cancelled, loads the
    // page through posted tasks.
    void Navigate(NavigationRequest request);
    // A navigation asked for by this window's page, into `target` ("", "_self", "_parent",
    // "_top", "_blank" or a frame name); a new window when no frame has that name.
    void NavigateFromPage(NavigationRequest request, std::string_view target);

    bool IsComplete() const { return m_state == LoadState::Complete; }
    // The control or the frame is gone: unloads the page and every frame below.
    void Detach();

private:
    enum class LoadState { Initial, Loading, Interactive, Complete };

    void RunJavaScriptUrl(const NavigationRequest& request);
    void Fetch(std::uint64_t serial);
    void Commit(const std::string& url, const std::string& html, const NavigationRequest& request);
    void LoadFrames();
    // False for a frame page that is already shown by this window or one around it, and below
    // the deepest nesting of frames.
    bool MayLoadFrame(const std::string& url) const;
    void CheckComplete();
    void PostCheckComplete();
    // The load was cancelled or failed without a page: the window stays as it was.
    void StopLoading();

    SimBrowser* m_browser;
    BrowsingContext* m_parent;
    std::string m_name;
    const DomNode* m_frameElement;
    std::shared_ptr<SimDocument> m_document;
    std::vector<std::shared_ptr<BrowsingContext>> m_children;
    std::shared_ptr<SimWindow> m_window;
    std::shared_ptr<SimFrameBrowser> m_frameBrowser;
    std::shared_ptr<SimLocation> m_location;
    std::shared_ptr<SimFrames> m_frames;
    Variant m_opener;
    LoadState m_state = LoadState::Initial;
    std::uint64_t m_serial = 0;  // of the latest navigation; older ones are dropped
    std::optional<NavigationRequest> m_pending;
};

}  // namespace zr::engine::sim
