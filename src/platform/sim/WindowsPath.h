// Windows path names as the file functions read them: drive-absolute ("C:\Users\x.txt"),
// rooted on the current drive ("\x.txt"), or relative to the current directory; "/" is a
// separator too, "." and ".." are resolved, and names are kept as written (the disk ignores their
// letter case).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace zr::sim {

struct WindowsPath {
    char drive;                      // upper case
    std::vector<std::string> names;  // below the drive's root, as written

    std::string Text() const;    // "C:\Users\candidate"
    std::string Key() const;     // the text with letter case folded: equal for the same file
    WindowsPath Parent() const;  // the root's parent is the root
    bool IsRoot() const { return names.empty(); }
    // True when this path is `folder` or lies below it.
    bool IsAtOrBelow(const WindowsPath& folder) const;
};

struct ParsedPath {
    DWORD error;  // ERROR_SUCCESS, ERROR_INVALID_NAME or ERROR_PATH_NOT_FOUND
    WindowsPath path;
};

// `currentDirectory` must be drive-absolute.
ParsedPath ParseWindowsPath(std::string_view text, std::string_view currentDirectory);

}  // namespace zr::sim
