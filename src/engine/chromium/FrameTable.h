// What the engine knows of a page's frames: each frame's address and name, its parent, the
// script context of its document, and where its document stands between arriving and being
// complete (so that navigate-complete and document-complete are raised once each, in order).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zr::engine::chromium {

struct FrameState {
    std::string parentId;  // empty for the top-level page
    std::string url;
    std::string name;
    std::int64_t contextId = 0;  // the document's main script context; 0 before it exists
    // A document arrived (Page.frameNavigated) whose own announcement has not come yet.
    bool awaitingStart = false;
    // The document announced itself before its arrival was reported.
    bool startedEarly = false;
    // A document arrived whose document-complete is still due.
    bool completionDue = false;
};

class FrameTable {
public:
    void SetTop(std::string frameId) { m_top = std::move(frameId); }
    const std::string& top() const { return m_top; }
    bool IsTop(const std::string& frameId) const { return frameId == m_top; }

    // The frame, made when it is first named.
    FrameState& Frame(const std::string& frameId);
    const FrameState* Find(const std::string& frameId) const;
    FrameState* Find(const std::string& frameId);
    void Remove(const std::string& frameId);
    // A new top-level document: the frames of the one before are gone with it.
    void RemoveAllBelowTop();
    void Clear() {
        m_frames.clear();
        m_order.clear();
    }

    // The child frame named `name`, anywhere below the top; nothing when none is.
    std::optional<std::string> FindByName(const std::string& name) const;
    // The frames whose parent is `parentId`, in the order they were first seen.
    std::vector<std::string> Children(const std::string& parentId) const;

    void SetContext(const std::string& frameId, std::int64_t contextId);
    void ForgetContext(std::int64_t contextId);
    void ForgetContexts();
    // The frame of a script context; empty when it is none of a document's main contexts.
    std::string FrameOfContext(std::int64_t contextId) const;

private:
    std::string m_top;
    std::map<std::string, FrameState> m_frames;
    std::vector<std::string> m_order;  // frame ids as first seen
};

}  // namespace zr::engine::chromium
