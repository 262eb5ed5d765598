/*
 * Implements the engine's document, window, location, frames and element objects over a shared
 * link to the browser and a frame id, answering each call by asking the browser when it is made.
 * Frame URLs come from the browser's frame table, while the title and navigation come from
 * evaluating script in that frame. Getters such as document(), location() and frames() build a
 * fresh object over the same link and frame id, so only the element keeps page state of its own.
 * Each constructor registers named properties in a member table, and each property calls the
 * matching method on every read. When the link or its browser is null, reads return empty strings,
 * null or zero, and commands return E_FAIL.
 */
#include "engine/chromium/ChromiumDom.h"

#include "engine/EditableElement.h"
#include "engine/Utf.h"
#include "engine/chromium/ChromiumBrowser.h"

namespace zr::engine::chromium {
namespace {

// A null link and a link whose browser pointer is null both give null; every method below tests
// this before using the browser.
ChromiumBrowser* BrowserOf(const std::shared_ptr<BrowserLink>& link) {
    return link != nullptr ? link->browser : nullptr;
}

// Empty when the browser is gone or the frame id is not in the frame table; otherwise the frame's
// UTF-8 URL converted to UTF-16.
std::u16string FrameUrl(const std::shared_ptr<BrowserLink>& link, const std::string& frameId) {
    ChromiumBrowser* browser = BrowserOf(link);
    const FrameState* frame = browser != nullptr ? browser->frames().Find(frameId) : nullptr;
    return frame != nullptr ? FromUtf8(frame->url) : std::u16string();
}

// Only ASCII A–Z are lowercased, by adding 32, so "JScript" becomes "jscript" and matches. An
// empty language also counts as JavaScript.
bool NamesJavaScript(std::u16string_view language) {
    const std::string name = ToUtf8(language);
    std::string lower;
    for (const char c : name) {
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    return lower.empty() || lower == "javascript" || lower == "jscript";
}

// Navigates the frame from its own script, as the page's location object would.
HRESULT NavigateFromPage(const std::shared_ptr<BrowserLink>& link, const std::string& frameId,
                         const char* method, std::u16string_view url) {
    ChromiumBrowser* browser = BrowserOf(link);
    if (browser == nullptr) {
        return E_FAIL;
    }
    // The URL goes in as a JSON string literal: method "assign" with URL /next gives
    // location.assign("/next").
    const std::string expression =
        std::string("location.") + method + "(" + JsonString(ToUtf8(url)) + ")";
    // S_OK only means the evaluation command reported success.
    return browser->Evaluate(frameId, expression).ok() ? S_OK : E_FAIL;
}

}  // namespace

// --- document -----------------------------------------------------------------------------------

ChromiumDocument::ChromiumDocument(std::shared_ptr<BrowserLink> link, std::string frameId)
    : m_link(std::move(link)), m_frameId(std::move(frameId)) {
    m_members.AddProperty(u"URL", [this] { return Variant::String(url()); });
    m_members.AddProperty(u"title", [this] { return Variant::String(title()); });
    m_members.AddProperty(u"parentWindow", [this] { return Variant::Object(parentWindow()); });
    m_members.AddProperty(u"Script", [this] { return Variant::Object(Script()); });
}

std::shared_ptr<HtmlWindow> ChromiumDocument::parentWindow() {
    return std::make_shared<ChromiumWindow>(m_link, m_frameId);
}

std::shared_ptr<HtmlElement> ChromiumDocument::activeElement() {
    ChromiumBrowser* browser = BrowserOf(m_link);
    return browser != nullptr ? browser->ActiveElement(m_frameId) : nullptr;
}

// Script is the frame's window, the same object parentWindow builds.
std::shared_ptr<Dispatch> ChromiumDocument::Script() {
    return parentWindow();
}

std::shared_ptr<HtmlFramesCollection> ChromiumDocument::frames() {
    return std::make_shared<ChromiumFrames>(m_link, m_frameId);
}

std::shared_ptr<HtmlLocation> ChromiumDocument::location() {
    return std::make_shared<ChromiumLocation>(m_link, m_frameId);
}

std::u16string ChromiumDocument::url() {
    return FrameUrl(m_link, m_frameId);
}

std::u16string ChromiumDocument::title() {
    ChromiumBrowser* browser = BrowserOf(m_link);
    if (browser == nullptr) {
        return u"";
    }
    // The title string sits under result.value in the evaluation's answer.
    const CommandResult evaluated = browser->Evaluate(m_frameId, "document.title");
    return FromUtf8(StringField(ObjectField(evaluated.value, "result"), "value"));
}

HRESULT ChromiumDocument::Exec(const GUID* group, DWORD commandId, DWORD options,
                               const Variant* /*input*/, Variant* /*output*/) {
    ChromiumBrowser* browser = BrowserOf(m_link);
    if (browser == nullptr) {
        return E_FAIL;
    }
    // A null group is the standard command group. Only print is handled there; every other command
    // is reported as not supported.
    if (group == nullptr) {
        if (commandId != OLECMDID_PRINT) {
            return OLECMDERR_E_NOTSUPPORTED;
        }
        // The print box is shown unless the caller passed OLECMDEXECOPT_DONTPROMPTUSER.
        browser->Print(m_frameId, options != OLECMDEXECOPT_DONTPROMPTUSER);
        return S_OK;
    }
    // In this group, find, view source and options are only recorded by name on the browser. Any
    // other id is not supported.
    if (*group != CGID_IWebBrowser) {
        return OLECMDERR_E_UNKNOWNGROUP;
    }
    switch (commandId) {
        case HTMLID_FIND:
            browser->RecordCommand("find");
            return S_OK;
        case HTMLID_VIEWSOURCE:
            browser->RecordCommand("view source");
            return S_OK;
        case HTMLID_OPTIONS:
            browser->RecordCommand("options");
            return S_OK;
        default:
            return OLECMDERR_E_NOTSUPPORTED;
    }
}

// --- window -------------------------------------------------------------------------------------

ChromiumWindow::ChromiumWindow(std::shared_ptr<BrowserLink> link, std::string frameId)
    : m_link(std::move(link)), m_frameId(std::move(frameId)) {
    m_members.AddProperty(u"location", [this] { return Variant::Object(location()); });
    m_members.AddProperty(u"document", [this] { return Variant::Object(document()); });
    m_members.AddProperty(u"event", [this] { return Variant::Object(event()); });
}

HRESULT ChromiumWindow::execScript(std::u16string_view code, std::u16string_view language,
                                   Variant* result) {
    // The language is checked before the browser, so a non-JavaScript language gives E_INVALIDARG
    // even after the control is gone.
    if (!NamesJavaScript(language)) {
        return E_INVALIDARG;
    }
    ChromiumBrowser* browser = BrowserOf(m_link);
    return browser != nullptr ? browser->ExecScript(m_frameId, code, result) : E_FAIL;
}

std::shared_ptr<Dispatch> ChromiumWindow::event() {
    ChromiumBrowser* browser = BrowserOf(m_link);
    return browser != nullptr ? browser->currentEvent() : nullptr;
}

std::shared_ptr<HtmlLocation> ChromiumWindow::location() {
    return std::make_shared<ChromiumLocation>(m_link, m_frameId);
}

std::shared_ptr<HtmlDocument> ChromiumWindow::document() {
    return std::make_shared<ChromiumDocument>(m_link, m_frameId);
}

std::shared_ptr<HtmlFramesCollection> ChromiumWindow::frames() {
    return std::make_shared<ChromiumFrames>(m_link, m_frameId);
}

Variant ChromiumWindow::opener() {
    ChromiumBrowser* browser = BrowserOf(m_link);
    return browser != nullptr ? browser->OpenerOf(m_frameId) : Variant();
}

HRESULT ChromiumWindow::put_opener(const Variant& opener) {
    ChromiumBrowser* browser = BrowserOf(m_link);
    if (browser == nullptr) {
        return E_FAIL;
    }
    // OpenerOf yields a stored value per frame that is assigned here, so a later opener() on this
    // frame returns it.
    browser->OpenerOf(m_frameId) = opener;
    return S_OK;
}

// --- the focused element ------------------------------------------------------------------------

ChromiumElement::ChromiumElement(std::u16string tagName, std::u16string id, const std::string& type,
                                 bool contentEditable)
    : m_tagName(std::move(tagName)), m_id(std::move(id)) {
    // Decided once, at construction, from the snapshot's tag and type. Tags are compared in upper
    // case, so "textarea" in lower case would not count.
    m_textEdit = contentEditable || m_tagName == u"TEXTAREA" ||
                 (m_tagName == u"INPUT" && IsTextInputType(type));
    m_members.AddProperty(u"tagName", [this] { return Variant::String(m_tagName); });
    m_members.AddProperty(u"id", [this] { return Variant::String(m_id); });
    m_members.AddProperty(u"isTextEdit", [this] { return Variant::Bool(m_textEdit); });
}

// --- location and frames ------------------------------------------------------------------------

ChromiumLocation::ChromiumLocation(std::shared_ptr<BrowserLink> link, std::string frameId)
    : m_link(std::move(link)), m_frameId(std::move(frameId)) {
    m_members.AddProperty(u"href", [this] { return Variant::String(href()); });
}

std::u16string ChromiumLocation::toString() {
    return FrameUrl(m_link, m_frameId);
}

HRESULT ChromiumLocation::replace(std::u16string_view url) {
    return NavigateFromPage(m_link, m_frameId, "replace", url);
}

HRESULT ChromiumLocation::assign(std::u16string_view url) {
    return NavigateFromPage(m_link, m_frameId, "assign", url);
}

ChromiumFrames::ChromiumFrames(std::shared_ptr<BrowserLink> link, std::string parentId)
    : m_link(std::move(link)), m_parentId(std::move(parentId)) {
    m_members.AddProperty(u"length", [this] { return Variant::Int32(length()); });
}

LONG ChromiumFrames::length() {
    ChromiumBrowser* browser = BrowserOf(m_link);
    // Recounted on every call from the frame table's children of the parent frame.
    return browser != nullptr ? static_cast<LONG>(browser->frames().Children(m_parentId).size())
                              : 0;
}

std::shared_ptr<Dispatch> ChromiumFrames::item(LONG index) {
    ChromiumBrowser* browser = BrowserOf(m_link);
    // A negative index is rejected here because the cast to size_t below would turn it into a huge
    // value.
    if (browser == nullptr || index < 0) {
        return nullptr;
    }
    // The children list is fetched anew on each call, and the chosen child frame is wrapped in a
    // new window object.
    const std::vector<std::string> children = browser->frames().Children(m_parentId);
    if (static_cast<std::size_t>(index) >= children.size()) {
        return nullptr;
    }
    return std::make_shared<ChromiumWindow>(m_link, children[static_cast<std::size_t>(index)]);
}

}  // namespace zr::engine::chromium
