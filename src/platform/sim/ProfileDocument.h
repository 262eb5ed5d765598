// The text of a profile (INI) file, read and changed the way the private-profile functions do:
// "[section]" lines, "key=value" lines, names compared ignoring letter case, blanks around names
// and values ignored, a value in matching quotes read without them. Lines it does not change keep
// their text, comments included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::sim {

class ProfileDocument {
public:
    static ProfileDocument Parse(std::string_view text);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const { return Find(section) != nullptr; }
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Sets a key, adding it (and its section) at the end when missing.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

    std::string Text() const;  // lines end with "\r\n"

private:
    struct Section {
        std::string name;                // empty for the lines before the first section
        std::vector<std::string> lines;  // the section's lines after its header, as written
    };

    const Section* Find(std::string_view name) const;
    Section* Find(std::string_view name);

    std::vector<Section> m_sections;
};

}  // namespace zr::sim
