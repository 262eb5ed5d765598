#include "browser/ScriptConsole.h"

#include "common/FormatText.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlWindow.h"
#include "engine/WebBrowser.h"
#include "platform/Text.h"

namespace zr {
namespace {

// The system default locale: event properties are named in English whatever the user's.
constexpr LCID kSystemDefaultLocale = 0x800;

HRESULT ReadProperty(engine::Dispatch& object, std::u16string_view name, engine::Variant* value) {
    engine::DISPID id = engine::DISPID_UNKNOWN;
    const HRESULT found = object.GetIDsOfNames(name, kSystemDefaultLocale, &id);
    if (FAILED(found)) {
        return found;
    }
    return object.Invoke(id, kSystemDefaultLocale, engine::DISPATCH_PROPERTYGET, {}, value);
}

std::string TextOf(const engine::Variant& value) {
    return WideToAnsi(value.ToText().value_or(u""));
}

}  // namespace

void InjectConsoleScript(engine::WebBrowser& browser) {
    const std::shared_ptr<engine::HtmlDocument> document = browser.Document();
    if (document == nullptr) {
        return;
    }
    const std::shared_ptr<engine::HtmlWindow> window = document->parentWindow();
    if (window == nullptr) {
        return;
    }
    engine::Variant ignored;
    window->execScript(AnsiToWide(kConsoleScript), AnsiToWide(kConsoleScriptLanguage), &ignored);
}

ScriptErrorReport ReadScriptError(const engine::Variant* input) {
    ScriptErrorReport report;
    const auto document = engine::QueryInterface<engine::HtmlDocument>(
        input != nullptr ? input->AsObject() : nullptr);
    const auto window = document != nullptr ? document->parentWindow() : nullptr;
    const auto event = window != nullptr ? window->event() : nullptr;
    if (event == nullptr) {
        return report;
    }
    engine::Variant line;
    engine::Variant message;
    engine::Variant url;
    ReadProperty(*event, u"errorLine", &line);
    ReadProperty(*event, u"errorMessage", &message);
    report.urlReadResult = ReadProperty(*event, u"errorUrl", &url);
    report.line = line.ToInt32().value_or(0);
    report.message = TextOf(message);
    report.url = TextOf(url);
    return report;
}

std::string ScriptErrorLine(const ScriptErrorReport& report) {
    return FormatText("error: %s, %s line %d", report.message.c_str(), report.url.c_str(),
                      report.line);
}

}  // namespace zr
