// The Windows SDK headers, as the adapter includes them: after the seam's own headers, since
// the SDK defines macros with the same names as the seam's constants (WM_CLOSE, TRUE,
// MAKEINTRESOURCEA, ...). Code after this include names the SDK's constants, never ours.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif
// The seam speaks the ANSI ("A") entry points; generic names must not turn into wide ones.
#ifdef UNICODE
#error "The Windows adapter forwards the ANSI entry points; build it without UNICODE"
#endif

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <tlhelp32.h>
#include <urlmon.h>
#include <wincrypt.h>
#include <wininet.h>
#include <winver.h>
#include <wtsapi32.h>
