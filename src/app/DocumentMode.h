// The HTML control's document mode for this program. Unless the program's entry in
// FEATURE_BROWSER_EMULATION says otherwise, the control renders every page in an old
// compatibility mode (that of the engine's seventh version), in which the pages of a current
// assessment server break. Start-up sets the entry, for the current user and the program's own
// file name, to 11001: the newest installed engine in its standards mode, whatever a page's
// doctype says. The control reads the entry once, when the process first makes one, so it is set
// before the main view makes its control; exit gives back what was there.
//
// The entry also changes the user agent the control reports (and which the request headers
// carry): "Mozilla/5.0 (Windows NT 10.0; Win64; x64; Trident/7.0; rv:11.0) like Gecko" on
// Windows 10 and 11, without "MSIE", instead of the compatibility mode's "Mozilla/4.0
// (compatible; MSIE 7.0; ...)".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace zr {

inline constexpr const char* kBrowserEmulationKey =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
// The newest engine's standards mode, applied whatever the page's doctype.
inline constexpr DWORD kEdgeDocumentMode = 11001;

// What start-up found and changed, for exit to give back.
struct DocumentModeState {
    std::string valueName;  // the program's file name; empty when nothing was changed
    struct Value {
        DWORD type;
        std::vector<BYTE> data;
    };
    std::optional<Value> previous;  // the entry before the session, if there was one
};

// Sets the program's entry to kEdgeDocumentMode under HKEY_CURRENT_USER (no administrator
// rights needed). An entry that already asks for that mode is left as it is.
void ApplyDocumentMode(DocumentModeState& state);

// Puts the entry back as start-up found it: the previous value, or none.
void RestoreDocumentMode(DocumentModeState& state);

}  // namespace zr
