#include "platform/sim/ProfileDocument.h"

#include <algorithm>
#include <utility>

#include "platform/sim/CaseFolding.h"

namespace zr::sim {
namespace {

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A "key=value" line's key and raw value; none for other lines (comments, blank lines).
struct Entry {
    std::string_view key;
    std::string_view value;
};

std::optional<Entry> EntryOf(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';') {
        return std::nullopt;
    }
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Entry{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace

ProfileDocument ProfileDocument::Parse(std::string_view text) {
    ProfileDocument document;
    document.m_sections.push_back({});
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const std::size_t close = trimmed.find(']');
            const std::string_view name =
                close == std::string_view::npos ? trimmed.substr(1) : trimmed.substr(1, close - 1);
            document.m_sections.push_back({std::string(Trim(name)), {}});
            continue;
        }
        document.m_sections.back().lines.emplace_back(line);
    }
    return document;
}

const ProfileDocument::Section* ProfileDocument::Find(std::string_view name) const {
    for (auto section = m_sections.begin() + 1; section < m_sections.end(); ++section) {
        if (EqualsIgnoringCase(section->name, name)) {
            return &*section;
        }
    }
    return nullptr;
}

ProfileDocument::Section* ProfileDocument::Find(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).Find(name));
}

std::optional<std::string> ProfileDocument::Value(std::string_view section,
                                                  std::string_view key) const {
    const Section* found = Find(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    for (const std::string& line : found->lines) {
        const std::optional<Entry> entry = EntryOf(line);
        if (entry && EqualsIgnoringCase(entry->key, key)) {
            return Unquote(entry->value);
        }
    }
    return std::nullopt;
}

std::vector<std::string> ProfileDocument::SectionNames() const {
    std::vector<std::string> names;
    for (auto section = m_sections.begin() + 1; section < m_sections.end(); ++section) {
        names.push_back(section->name);
    }
    return names;
}

std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* found = Find(section)) {
        for (const std::string& line : found->lines) {
            if (const std::optional<Entry> entry = EntryOf(line)) {
                names.emplace_back(entry->key);
            }
        }
    }
    return names;
}

void ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    Section* found = Find(section);
    if (found == nullptr) {
        m_sections.push_back({std::string(section), {std::move(line)}});
        return;
    }
    for (std::string& existing : found->lines) {
        const std::optional<Entry> entry = EntryOf(existing);
        if (entry && EqualsIgnoringCase(entry->key, key)) {
            existing = std::move(line);
            return;
        }
    }
    // After the section's last entry, before its trailing blank lines.
    auto last = std::find_if(found->lines.rbegin(), found->lines.rend(),
                             [](const std::string& text) { return !Trim(text).empty(); });
    found->lines.insert(last.base(), std::move(line));
}

void ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    if (Section* found = Find(section)) {
        auto& lines = found->lines;
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [key](const std::string& line) {
                                       const std::optional<Entry> entry = EntryOf(line);
                                       return entry && EqualsIgnoringCase(entry->key, key);
                                   }),
                    lines.end());
    }
}

void ProfileDocument::RemoveSection(std::string_view section) {
    m_sections.erase(std::remove_if(m_sections.begin() + 1, m_sections.end(),
                                    [section](const Section& candidate) {
                                        return EqualsIgnoringCase(candidate.name, section);
                                    }),
                     m_sections.end());
}

std::string ProfileDocument::Text() const {
    std::string text;
    for (const Section& section : m_sections) {
        if (&section != &m_sections.front()) {
            text += "[" + section.name + "]\r\n";
        }
        for (const std::string& line : section.lines) {
            text += line + "\r\n";
        }
    }
    return text;
}

}  // namespace zr::sim
