// Another program's browser on the simulated desktop: a frame window of another process (class
// "IEFrame" or "MozillaWindowClass") with a document window of class "Internet Explorer_Server"
// inside, showing a page of this engine. The document window hands the page out through
// "WM_HTML_GETOBJECT", as the results hand-back looks for it.
#pragma once

#include <memory>
#include <string>

#include "platform/Types.h"

namespace zr::engine::sim {

class SimBrowser;
class SimEngine;

class ForeignBrowser {
public:
    ForeignBrowser(SimEngine& engine, const std::string& frameClass, DWORD processId,
                   const std::string& title = "Results");
    ~ForeignBrowser();
    ForeignBrowser(const ForeignBrowser&) = delete;
    ForeignBrowser& operator=(const ForeignBrowser&) = delete;

    // Starts loading `url`; the page arrives through the thread's message loop.
    void Navigate(const std::string& url);

    HWND frame() const { return m_frame; }
    HWND documentWindow() const;
    SimBrowser& browser() const { return *m_browser; }

private:
    HWND m_frame = nullptr;
    std::unique_ptr<SimBrowser> m_browser;
};

}  // namespace zr::engine::sim
