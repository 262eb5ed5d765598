// What page scripts report reaches the diagnostic log: a console object injected into every
// page turns console calls into window.external.SB_WriteLog calls, and each script error the
// engine reports becomes one log line.
#pragma once

#include <string>
#include <string_view>

#include "engine/Variant.h"
#include "platform/Types.h"

namespace zr {

namespace engine {
class WebBrowser;
}

// The console object every page gets; each method takes one argument.
inline constexpr std::string_view kConsoleScript =
    "window.console = { log: function(str){window.external.SB_WriteLog('log: ' + str);}, "
    "info: function(str){window.external.SB_WriteLog('info: ' + str);}, "
    "warn: function(str){window.external.SB_WriteLog('warn: ' + str);}, "
    "error: function(str){window.external.SB_WriteLog('error: ' + str);} };";
inline constexpr std::string_view kConsoleScriptLanguage = "javascript";

// Runs the console script in the window of the control's top-level document; nothing when the
// control has no document yet. The script's own failure is ignored.
void InjectConsoleScript(engine::WebBrowser& browser);

// One script error as the engine describes it.
struct ScriptErrorReport {
    std::string message;
    std::string url;
    int line = 0;
    // The result of reading "errorUrl", which the host hands back to the engine.
    HRESULT urlReadResult = S_OK;
};

// Reads the error's details from the current event of the window of the document in `input`.
// Without a document, window or event object the report is empty and counts as read: the error
// is still logged, and the page's scripts still go on.
ScriptErrorReport ReadScriptError(const engine::Variant* input);

// "error: <message>, <url> line <line>".
std::string ScriptErrorLine(const ScriptErrorReport& report);

}  // namespace zr
