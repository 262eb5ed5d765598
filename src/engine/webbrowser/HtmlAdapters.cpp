#include "engine/webbrowser/HtmlAdapters.h"

#include <cstring>

#include "engine/webbrowser/AutomationText.h"
#include "engine/webbrowser/VariantConversion.h"

namespace zr::engine::webbrowser {
namespace {

template <class T>
ComPtr<IDispatch> AsDispatch(const ComPtr<T>& object) {
    return object.template As<IDispatch>(IID_IDispatch);
}

template <class Adapter, class T>
std::shared_ptr<Adapter> Adapt(ComPtr<T> object) {
    if (!object) {
        return nullptr;
    }
    return std::make_shared<Adapter>(std::move(object));
}

// Reads a text property through a getter of the control.
template <class T, class Getter>
std::u16string TextProperty(const ComPtr<T>& object, Getter getter) {
    Bstr text;
    if (!object || FAILED((object.Get()->*getter)(text.Receive()))) {
        return {};
    }
    return text.Text();
}

std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (const char16_t c : text) {
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return narrow;
}

}  // namespace

HRESULT ExecCommand(IOleCommandTarget* target, const GUID* group, DWORD commandId, DWORD options,
                    const Variant* input, Variant* output) {
    if (target == nullptr) {
        return E_NOINTERFACE;
    }
    ::GUID sdkGroup{};
    if (group != nullptr) {
        static_assert(sizeof(::GUID) == sizeof(GUID));
        std::memcpy(&sdkGroup, group, sizeof sdkGroup);
    }
    ScopedVariant in;
    if (input != nullptr) {
        ToVariant(*input, in.Get());
    }
    ScopedVariant out;
    const ::HRESULT hr = target->Exec(group != nullptr ? &sdkGroup : nullptr, commandId, options,
                                      input != nullptr ? in.Get() : nullptr,
                                      output != nullptr ? out.Get() : nullptr);
    if (output != nullptr) {
        *output = ValueOf(out.value());
    }
    return hr;
}

// --- Document ------------------------------------------------------------------------------

ComHtmlDocument::ComHtmlDocument(ComPtr<IHTMLDocument2> document)
    : ComDispatchOf(AsDispatch(document)), m_document(std::move(document)) {}

std::shared_ptr<HtmlWindow> ComHtmlDocument::parentWindow() {
    ComPtr<IHTMLWindow2> window;
    m_document->get_parentWindow(window.Receive());
    return Adapt<ComHtmlWindow>(std::move(window));
}

std::shared_ptr<HtmlElement> ComHtmlDocument::activeElement() {
    ComPtr<IHTMLElement> element;
    m_document->get_activeElement(element.Receive());
    return Adapt<ComHtmlElement>(std::move(element));
}

std::shared_ptr<Dispatch> ComHtmlDocument::Script() {
    ComPtr<IDispatch> script;
    m_document->get_Script(script.Receive());
    return WrapComObject(script.Get());
}

std::shared_ptr<HtmlFramesCollection> ComHtmlDocument::frames() {
    ComPtr<IHTMLFramesCollection2> frames;
    m_document->get_frames(frames.Receive());
    return Adapt<ComHtmlFrames>(std::move(frames));
}

std::shared_ptr<HtmlLocation> ComHtmlDocument::location() {
    ComPtr<IHTMLLocation> location;
    m_document->get_location(location.Receive());
    return Adapt<ComHtmlLocation>(std::move(location));
}

std::u16string ComHtmlDocument::url() {
    return TextProperty(m_document, &IHTMLDocument2::get_URL);
}

std::u16string ComHtmlDocument::title() {
    return TextProperty(m_document, &IHTMLDocument2::get_title);
}

HRESULT ComHtmlDocument::Exec(const GUID* group, DWORD commandId, DWORD options,
                              const Variant* input, Variant* output) {
    const auto target = m_document.As<IOleCommandTarget>(IID_IOleCommandTarget);
    return ExecCommand(target.Get(), group, commandId, options, input, output);
}

// --- Window --------------------------------------------------------------------------------

ComHtmlWindow::ComHtmlWindow(ComPtr<IHTMLWindow2> window)
    : ComDispatchOf(AsDispatch(window)), m_window(std::move(window)) {}

HRESULT ComHtmlWindow::execScript(std::u16string_view code, std::u16string_view language,
                                  Variant* result) {
    const Bstr codeText(code);
    const Bstr languageText(language);
    ScopedVariant answer;
    const ::HRESULT hr = m_window->execScript(codeText.Get(), languageText.Get(), answer.Get());
    if (result != nullptr) {
        *result = ValueOf(answer.value());
    }
    return hr;
}

std::shared_ptr<Dispatch> ComHtmlWindow::event() {
    ComPtr<IHTMLEventObj> event;
    if (FAILED(m_window->get_event(event.Receive())) || !event) {
        return nullptr;
    }
    return std::make_shared<ComScriptObject>(AsDispatch(event));
}

std::shared_ptr<HtmlLocation> ComHtmlWindow::location() {
    ComPtr<IHTMLLocation> location;
    m_window->get_location(location.Receive());
    return Adapt<ComHtmlLocation>(std::move(location));
}

std::shared_ptr<HtmlDocument> ComHtmlWindow::document() {
    ComPtr<IHTMLDocument2> document;
    m_window->get_document(document.Receive());
    return Adapt<ComHtmlDocument>(std::move(document));
}

std::shared_ptr<HtmlFramesCollection> ComHtmlWindow::frames() {
    ComPtr<IHTMLFramesCollection2> frames;
    m_window->get_frames(frames.Receive());
    return Adapt<ComHtmlFrames>(std::move(frames));
}

Variant ComHtmlWindow::opener() {
    ScopedVariant value;
    if (FAILED(m_window->get_opener(value.Get()))) {
        return {};
    }
    return ValueOf(value.value());
}

HRESULT ComHtmlWindow::put_opener(const Variant& opener) {
    ScopedVariant value;
    ToVariant(opener, value.Get());
    return m_window->put_opener(value.value());
}

std::u16string ComHtmlWindow::name() {
    return TextProperty(m_window, &IHTMLWindow2::get_name);
}

// --- Element -------------------------------------------------------------------------------

ComHtmlElement::ComHtmlElement(ComPtr<IHTMLElement> element)
    : ComDispatchOf(AsDispatch(element)), m_element(std::move(element)) {}

std::u16string ComHtmlElement::tagName() {
    std::u16string tag = TextProperty(m_element, &IHTMLElement::get_tagName);
    for (char16_t& c : tag) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    return tag;
}

bool ComHtmlElement::isTextEdit() {
    // The control's own isTextEdit is also true for buttons, check boxes and the body (anything
    // a text range can be made of); typing edits text only in these.
    const std::u16string tag = tagName();
    if (tag == u"TEXTAREA") {
        return true;
    }
    if (tag == u"INPUT") {
        const auto input = m_element.As<IHTMLInputElement>(IID_IHTMLInputElement);
        return input && IsTextInputType(Narrow(TextProperty(input, &IHTMLInputElement::get_type)));
    }
    const auto element3 = m_element.As<IHTMLElement3>(IID_IHTMLElement3);
    VARIANT_BOOL editable = VARIANT_FALSE;
    return element3 && SUCCEEDED(element3->get_isContentEditable(&editable)) &&
           editable != VARIANT_FALSE;
}

std::u16string ComHtmlElement::id() {
    return TextProperty(m_element, &IHTMLElement::get_id);
}

// --- Location ------------------------------------------------------------------------------

ComHtmlLocation::ComHtmlLocation(ComPtr<IHTMLLocation> location)
    : ComDispatchOf(AsDispatch(location)), m_location(std::move(location)) {}

std::u16string ComHtmlLocation::toString() {
    return TextProperty(m_location, &IHTMLLocation::toString);
}

std::u16string ComHtmlLocation::href() {
    return TextProperty(m_location, &IHTMLLocation::get_href);
}

HRESULT ComHtmlLocation::replace(std::u16string_view url) {
    const Bstr text(url);
    return m_location->replace(text.Get());
}

HRESULT ComHtmlLocation::assign(std::u16string_view url) {
    const Bstr text(url);
    return m_location->assign(text.Get());
}

// --- Frames --------------------------------------------------------------------------------

ComHtmlFrames::ComHtmlFrames(ComPtr<IHTMLFramesCollection2> frames)
    : ComDispatchOf(AsDispatch(frames)), m_frames(std::move(frames)) {}

LONG ComHtmlFrames::length() {
    long count = 0;
    return SUCCEEDED(m_frames->get_length(&count)) ? static_cast<LONG>(count) : 0;
}

std::shared_ptr<Dispatch> ComHtmlFrames::item(LONG index) {
    VARIANT position;
    ::VariantInit(&position);
    V_VT(&position) = VT_I4;
    V_I4(&position) = index;
    ScopedVariant frame;
    if (FAILED(m_frames->item(&position, frame.Get()))) {
        return nullptr;
    }
    return ValueOf(frame.value()).AsObject();
}

}  // namespace zr::engine::webbrowser
