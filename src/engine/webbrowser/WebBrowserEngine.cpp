#include "engine/webbrowser/WebBrowserEngine.h"

#include "engine/webbrowser/ComBrowser.h"
#include "engine/webbrowser/HtmlAdapters.h"

namespace zr::engine::webbrowser {

OleSession::OleSession() : m_initialized(SUCCEEDED(::OleInitialize(nullptr))) {}

OleSession::~OleSession() {
    if (m_initialized) {
        ::OleUninitialize();
    }
}

std::unique_ptr<WebBrowser> WebBrowserEngine::CreateBrowser(const BrowserCreation& creation) {
    return ComBrowser::Create(creation);
}

std::shared_ptr<HtmlDocument> WebBrowserEngine::DocumentFromAccessibleObject(void* object) {
    if (object == nullptr) {
        return nullptr;
    }
    // The accessibility library handed out an interface of the document with one reference.
    const auto unknown = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(object));
    auto document = unknown.As<IHTMLDocument2>(::IID_IHTMLDocument2);
    return document ? std::make_shared<ComHtmlDocument>(std::move(document)) : nullptr;
}

}  // namespace zr::engine::webbrowser
