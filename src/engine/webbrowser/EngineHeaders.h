// Every project header this engine uses, included before the Windows SDK (ComHeaders.h does so):
// the SDK defines macros with the names of their constants (S_OK, DISPID_UNKNOWN, ...), which
// would break a project header read after it.
#pragma once

#include "engine/AmbientProperties.h"
#include "engine/BrowserFactory.h"
#include "engine/ControlSite.h"
#include "engine/Dispatch.h"
#include "engine/DocHostShowUI.h"
#include "engine/DocHostUIHandler.h"
#include "engine/EditableElement.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlElement.h"
#include "engine/HtmlFramesCollection.h"
#include "engine/HtmlLocation.h"
#include "engine/HtmlWindow.h"
#include "engine/OleCommandTarget.h"
#include "engine/ScriptNumber.h"
#include "engine/Variant.h"
#include "engine/WebBrowser.h"
#include "engine/WebBrowserEvents.h"
#include "platform/Text.h"
#include "platform/Types.h"
