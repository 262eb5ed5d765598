// The Windows engine: the operating system's HTML control (the WebBrowser control) hosted over
// the component runtime. Free of Windows headers, for the program's composition root.
#pragma once

#include "engine/BrowserFactory.h"

namespace zr::engine::webbrowser {

// The component runtime's single-threaded apartment with OLE on the calling thread (the main
// thread, before any control is made), for the object's lifetime.
class OleSession {
public:
    OleSession();
    ~OleSession();
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

    bool initialized() const { return m_initialized; }

private:
    bool m_initialized;
};

class WebBrowserEngine final : public BrowserFactory {
public:
    std::unique_ptr<WebBrowser> CreateBrowser(const BrowserCreation& creation) override;
    std::shared_ptr<HtmlDocument> DocumentFromAccessibleObject(void* object) override;
};

}  // namespace zr::engine::webbrowser
