/*
 * Keeps frames in a map by id beside a list of ids in first-seen order, and every change goes to
 * both, so FindByName and Children can walk that order. Frame creates an entry on first mention,
 * which SetContext relies on. The top frame is stored like any other, but the name and child
 * searches skip it and RemoveAllBelowTop keeps it.
 */
#include "engine/chromium/FrameTable.h"

#include <algorithm>

namespace zr::engine::chromium {

FrameState& FrameTable::Frame(const std::string& frameId) {
    const auto [found, made] = m_frames.try_emplace(frameId);
    // Only a new entry is listed, so m_order holds each id once.
    if (made) {
        m_order.push_back(frameId);
    }
    return found->second;
}

const FrameState* FrameTable::Find(const std::string& frameId) const {
    const auto found = m_frames.find(frameId);
    return found == m_frames.end() ? nullptr : &found->second;
}

FrameState* FrameTable::Find(const std::string& frameId) {
    const auto found = m_frames.find(frameId);
    return found == m_frames.end() ? nullptr : &found->second;
}

void FrameTable::Remove(const std::string& frameId) {
    m_frames.erase(frameId);
    // Only this frame goes; frames naming it as their parent stay until they are removed
    // themselves.
    std::erase(m_order, frameId);
}

void FrameTable::RemoveAllBelowTop() {
    // If the top frame was never added, both containers end up empty.
    std::erase_if(m_frames, [this](const auto& entry) { return entry.first != m_top; });
    std::erase_if(m_order, [this](const std::string& frameId) { return frameId != m_top; });
}

std::optional<std::string> FrameTable::FindByName(const std::string& name) const {
    for (const std::string& frameId : m_order) {
        const FrameState* frame = Find(frameId);
        if (frame != nullptr && frameId != m_top && frame->name == name) {
            return frameId;
        }
    }
    return std::nullopt;
}

std::vector<std::string> FrameTable::Children(const std::string& parentId) const {
    std::vector<std::string> children;
    for (const std::string& frameId : m_order) {
        const FrameState* frame = Find(frameId);
        if (frame != nullptr && frameId != m_top && frame->parentId == parentId) {
            children.push_back(frameId);
        }
    }
    return children;
}

void FrameTable::SetContext(const std::string& frameId, std::int64_t contextId) {
    Frame(frameId).contextId = contextId;
}

void FrameTable::ForgetContext(std::int64_t contextId) {
    for (auto& [frameId, frame] : m_frames) {
        if (frame.contextId == contextId) {
            frame.contextId = 0;
        }
    }
}

void FrameTable::ForgetContexts() {
    for (auto& [frameId, frame] : m_frames) {
        frame.contextId = 0;
    }
}

std::string FrameTable::FrameOfContext(std::int64_t contextId) const {
    for (const auto& [frameId, frame] : m_frames) {
        // Context 0 means none yet and never matches, so it yields the empty frame id.
        if (contextId != 0 && frame.contextId == contextId) {
            return frameId;
        }
    }
    return "";
}

}  // namespace zr::engine::chromium
