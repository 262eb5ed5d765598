// Commands by group and number: the command target of the control's document (print, find,
// view source, options) and of the host's site (the script-error command).
#pragma once

#include "engine/Variant.h"
#include "platform/Types.h"

namespace zr::engine {

// Standard command numbers (the null group).
inline constexpr DWORD OLECMDID_PRINT = 6;
inline constexpr DWORD OLECMDID_CUT = 11;
inline constexpr DWORD OLECMDID_COPY = 12;
inline constexpr DWORD OLECMDID_PASTE = 13;
inline constexpr DWORD OLECMDID_SELECTALL = 17;
inline constexpr DWORD OLECMDID_SHOWSCRIPTERROR = 40;

// Execution options.
inline constexpr DWORD OLECMDEXECOPT_DODEFAULT = 0;
inline constexpr DWORD OLECMDEXECOPT_PROMPTUSER = 1;
inline constexpr DWORD OLECMDEXECOPT_DONTPROMPTUSER = 2;
inline constexpr DWORD OLECMDEXECOPT_SHOWHELP = 3;

// The host's command group, in which the engine asks what to do about a script error.
inline constexpr GUID CGID_DocHostCommandHandler = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};
// The browser's own command group on its document: find, view source, options.
inline constexpr GUID CGID_IWebBrowser = {
    0xed016940, 0xbd5b, 0x11cf, {0xba, 0x4e, 0x00, 0xc0, 0x4f, 0xd7, 0x08, 0x16}};
inline constexpr DWORD HTMLID_FIND = 1;
inline constexpr DWORD HTMLID_VIEWSOURCE = 2;
inline constexpr DWORD HTMLID_OPTIONS = 3;

class OleCommandTarget {
public:
    virtual ~OleCommandTarget() = default;
    // `group` null is the standard group. `input` and `output` may be null.
    // Unknown group: OLECMDERR_E_UNKNOWNGROUP; unknown command: OLECMDERR_E_NOTSUPPORTED.
    virtual HRESULT Exec(const GUID* group, DWORD commandId, DWORD options, const Variant* input,
                         Variant* output) = 0;
};

}  // namespace zr::engine
