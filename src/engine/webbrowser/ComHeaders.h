// The Windows SDK's component-runtime and HTML control headers, for this engine only, after every
// project header the engine uses (EngineHeaders.h).
// Code here names the SDK's types with a leading "::" (::HRESULT is a long, zr::HRESULT an int).
#pragma once

#include "engine/webbrowser/EngineHeaders.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif
#ifdef UNICODE
#error "The engine uses the ANSI window entry points; build it without UNICODE"
#endif

#include <windows.h>

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <mshtml.h>
#include <ocidl.h>
#include <ole2.h>
#include <oleauto.h>

// Interface and group identifiers mingw's import libraries lack, defined once in Guids.cpp.
extern "C" const GUID IID_IDocHostShowUI;
extern "C" const GUID CGID_DocHostCommandHandler;
extern "C" const GUID CGID_IWebBrowser;
extern "C" const GUID IID_IHTMLElement3;
