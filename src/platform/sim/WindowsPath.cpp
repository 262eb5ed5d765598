#include "platform/sim/WindowsPath.h"

#include <algorithm>
#include <cctype>

#include "platform/sim/CaseFolding.h"

namespace zr::sim {
namespace {

bool IsDriveLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool HasInvalidCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' ||
               c == '?' || c == '*';
    });
}

// Appends the names of `text` (separated by "\") to `names`, resolving "." and "..".
DWORD AppendNames(std::string_view text, std::vector<std::string>& names) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\\', start), text.size());
        std::string name(text.substr(start, end - start));
        start = end + 1;
        if (name == "." || name.empty()) {
            continue;
        }
        if (name == "..") {
            if (!names.empty()) {
                names.pop_back();
            }
            continue;
        }
        // Windows drops trailing blanks and points from a name.
        while (!name.empty() && (name.back() == ' ' || name.back() == '.')) {
            name.pop_back();
        }
        if (name.empty() || HasInvalidCharacter(name)) {
            return ERROR_INVALID_NAME;
        }
        names.push_back(std::move(name));
    }
    return ERROR_SUCCESS;
}

}  // namespace

std::string WindowsPath::Text() const {
    std::string text{drive, ':'};
    if (names.empty()) {
        return text + "\\";
    }
    for (const std::string& name : names) {
        text += "\\" + name;
    }
    return text;
}

std::string WindowsPath::Key() const {
    return FoldCase(Text());
}

WindowsPath WindowsPath::Parent() const {
    WindowsPath parent = *this;
    if (!parent.names.empty()) {
        parent.names.pop_back();
    }
    return parent;
}

bool WindowsPath::IsAtOrBelow(const WindowsPath& folder) const {
    if (drive != folder.drive || names.size() < folder.names.size()) {
        return false;
    }
    return std::equal(
        folder.names.begin(), folder.names.end(), names.begin(),
        [](const std::string& a, const std::string& b) { return EqualsIgnoringCase(a, b); });
}

ParsedPath ParseWindowsPath(std::string_view text, std::string_view currentDirectory) {
    std::string path(text);
    std::replace(path.begin(), path.end(), '/', '\\');
    std::string_view rest = path;
    if (rest.substr(0, 4) == "\\\\?\\") {
        rest.remove_prefix(4);  // the long-path prefix changes nothing here
    } else if (rest.substr(0, 2) == "\\\\") {
        return {ERROR_PATH_NOT_FOUND, {}};  // no network shares on this machine
    }
    if (rest.empty()) {
        return {ERROR_PATH_NOT_FOUND, {}};
    }

    ParsedPath parsed{ERROR_SUCCESS, {}};
    if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == ':') {
        parsed.path.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        rest.remove_prefix(2);
        if (rest.empty() || rest[0] != '\\') {
            // "C:name" is relative to the drive's current directory.
            const ParsedPath current = ParseWindowsPath(currentDirectory, "C:\\");
            if (current.path.drive == parsed.path.drive) {
                parsed.path.names = current.path.names;
            }
        }
    } else if (rest[0] == '\\') {
        parsed.path.drive = 'C';
        const ParsedPath current = ParseWindowsPath(currentDirectory, "C:\\");
        parsed.path.drive = current.path.drive;
    } else {
        const ParsedPath current = ParseWindowsPath(currentDirectory, "C:\\");
        parsed.path = current.path;
    }
    parsed.error = AppendNames(rest, parsed.path.names);
    return parsed;
}

}  // namespace zr::sim
