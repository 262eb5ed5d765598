// Creation of browser controls. The composition root installs the engine's factory; null means
// "no engine", and creating a control then fails as it does when the control is not available.
#pragma once

#include <memory>

#include "platform/Types.h"

namespace zr::engine {

class ControlSite;
class HtmlDocument;
class WebBrowser;
class WebBrowserEvents;

// What a host gives when it creates a control in one of its windows.
struct BrowserCreation {
    HWND parent = nullptr;
    RECT rect{};         // in the parent's client coordinates
    DWORD style = 0;     // window styles of the control's window (WS_CHILD | WS_VISIBLE ...)
    UINT controlId = 0;  // the control window's id
    ControlSite* site = nullptr;         // the host's site; null for a site that offers nothing
    WebBrowserEvents* events = nullptr;  // the host's event sink; may be null
};

class BrowserFactory {
public:
    virtual ~BrowserFactory() = default;
    // The new control with its window, or null when it cannot be created. The site and the
    // event sink must outlive the control.
    virtual std::unique_ptr<WebBrowser> CreateBrowser(const BrowserCreation& creation) = 0;
    // The document behind the object that the accessibility library's ObjectFromLresult
    // handed out for IID_IHTMLDocument (another program's page). Takes over the reference the
    // object carries; null when it is not a document of this engine.
    virtual std::shared_ptr<HtmlDocument> DocumentFromAccessibleObject(void* object) = 0;
};

// The installed factory, or null.
BrowserFactory* InstalledBrowserFactory();
void InstallBrowserFactory(BrowserFactory* factory);

// Creates a control with the installed factory; null when none is installed or it fails.
std::unique_ptr<WebBrowser> CreateBrowserControl(const BrowserCreation& creation);
// The installed factory's DocumentFromAccessibleObject; null when none is installed.
std::shared_ptr<HtmlDocument> DocumentFromAccessibleObject(void* object);

// Installs a factory for the lifetime of the object, then puts back the one it replaced.
class ScopedBrowserFactory {
public:
    explicit ScopedBrowserFactory(BrowserFactory& factory);
    ~ScopedBrowserFactory();
    ScopedBrowserFactory(const ScopedBrowserFactory&) = delete;
    ScopedBrowserFactory& operator=(const ScopedBrowserFactory&) = delete;

private:
    BrowserFactory* m_previous;
};

}  // namespace zr::engine
