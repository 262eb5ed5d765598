/*
 * Drives the page for the candidate's actions. Each element action builds a call of kOnElement
 * with one of the action functions below and evaluates it in the top-level frame as a user
 * gesture. The script searches that document and then its frames recursively. Typing goes through
 * CallDocument instead, so it fails at once while the page waits for a held document request.
 */
#include "engine/chromium/ChromiumCandidate.h"

#include "engine/Utf.h"
#include "engine/chromium/Base64.h"
#include "engine/chromium/ChromiumBrowser.h"

namespace zr::engine::chromium {
namespace {

// (key, action, argument): finds the element by id, else a link or button by its text, in the
// page and then its frames, and gives the action's result (false when nothing was found).
constexpr std::string_view kOnElement = R"js((function (key, action, argument) {
  function byText(doc) {
    var candidates = doc.querySelectorAll('a, button, input[type=submit], input[type=button]');
    for (var i = 0; i < candidates.length; i++) {
      var text = candidates[i].tagName === 'INPUT' ? candidates[i].value
                                                   : candidates[i].textContent;
      if (String(text).trim() === key) { return candidates[i]; }
    }
    return null;
  }
  function find(doc) {
    var found = doc.getElementById(key) || byText(doc);
    for (var i = 0; !found && i < doc.defaultView.frames.length; i++) {
      try { found = find(doc.defaultView.frames[i].document); } catch (e) {}
    }
    return found;
  }
  var element = find(document);
  if (!element) { return false; }
  action(element, argument);
  return true;
}))js";

// Focus comes first, when the element has it, so that the click lands as it would for a user.
constexpr std::string_view kClick = "function (e) { if (e.focus) { e.focus(); } e.click(); }";
constexpr std::string_view kFocus = "function (e) { e.focus(); }";
// The bytes come as base64 and become the input's one file.
constexpr std::string_view kChooseFile = R"js(function (e, file) {
  var text = atob(file.bytes), bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; i++) { bytes[i] = text.charCodeAt(i); }
  var transfer = new DataTransfer();
  transfer.items.add(new File([bytes], file.name));
  e.files = transfer.files;
  e.dispatchEvent(new Event('change', {bubbles: true}));
})js";
// requestSubmit fires the form's submit event and validation, unlike submit(), which is the
// fallback where requestSubmit is missing.
constexpr std::string_view kSubmit =
    "function (e) { if (e.requestSubmit) { e.requestSubmit(); } else { e.submit(); } }";

}  // namespace

bool ChromiumCandidate::OnElement(std::string_view key, std::string_view action,
                                  std::string_view argument) {
    // Argument is raw script source or null, e.g. Click("Save") gives (function ...)("Save",
    // function (e) {...}, null).
    const std::string expression = std::string(kOnElement) + "(" + JsonString(key) + ", " +
                                   std::string(action) + ", " +
                                   (argument.empty() ? "null" : std::string(argument)) + ")";
    const CommandResult evaluated =
        m_browser.Evaluate(m_browser.frames().top(), expression, /*userGesture=*/true);
    // The script's boolean is in result.value, so a failed evaluation and a missing element both
    // give false.
    return evaluated.ok() && BoolField(ObjectField(evaluated.value, "result"), "value");
}

bool ChromiumCandidate::Click(std::string_view idOrText) {
    return OnElement(idOrText, kClick);
}

bool ChromiumCandidate::Focus(std::string_view id) {
    return OnElement(id, kFocus);
}

void ChromiumCandidate::Type(std::string_view text) {
    // Text goes to whichever element has focus, and the command's result is ignored.
    m_browser.CallDocument("Input.insertText", Json{{"text", std::string(text)}});
}

bool ChromiumCandidate::ChooseFile(std::string_view inputId, std::string_view fileName,
                                   std::string_view bytes) {
    // Base64 lets any bytes travel inside the JSON argument; the script decodes them with atob.
    const Json file = {{"name", std::string(fileName)}, {"bytes", EncodeBase64(bytes)}};
    // The replace handler keeps invalid UTF-8 in the name from throwing during dump.
    return OnElement(inputId, kChooseFile,
                     file.dump(-1, ' ', false, Json::error_handler_t::replace));
}

bool ChromiumCandidate::Submit(std::string_view formId) {
    return OnElement(formId, kSubmit);
}

}  // namespace zr::engine::chromium
