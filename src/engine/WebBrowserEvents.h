// The control's events (its outgoing event interface), each with its dispatch id. The host
// overrides the ones it handles; every other one is received and ignored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Dispatch.h"

namespace zr::engine {

inline constexpr DISPID DISPID_STATUSTEXTCHANGE = 102;
inline constexpr DISPID DISPID_DOWNLOADCOMPLETE = 104;
inline constexpr DISPID DISPID_COMMANDSTATECHANGE = 105;
inline constexpr DISPID DISPID_DOWNLOADBEGIN = 106;
inline constexpr DISPID DISPID_PROGRESSCHANGE = 108;
inline constexpr DISPID DISPID_PROPERTYCHANGE = 112;
inline constexpr DISPID DISPID_TITLECHANGE = 113;
inline constexpr DISPID DISPID_BEFORENAVIGATE2 = 250;
inline constexpr DISPID DISPID_NEWWINDOW2 = 251;
inline constexpr DISPID DISPID_NAVIGATECOMPLETE2 = 252;
inline constexpr DISPID DISPID_ONQUIT = 253;
inline constexpr DISPID DISPID_ONVISIBLE = 254;
inline constexpr DISPID DISPID_ONTOOLBAR = 255;
inline constexpr DISPID DISPID_ONMENUBAR = 256;
inline constexpr DISPID DISPID_ONSTATUSBAR = 257;
inline constexpr DISPID DISPID_ONFULLSCREEN = 258;
inline constexpr DISPID DISPID_DOCUMENTCOMPLETE = 259;
inline constexpr DISPID DISPID_ONTHEATERMODE = 260;
inline constexpr DISPID DISPID_ONADDRESSBAR = 261;
inline constexpr DISPID DISPID_WINDOWSETRESIZABLE = 262;
inline constexpr DISPID DISPID_WINDOWCLOSING = 263;
inline constexpr DISPID DISPID_WINDOWSETLEFT = 264;
inline constexpr DISPID DISPID_WINDOWSETTOP = 265;
inline constexpr DISPID DISPID_WINDOWSETWIDTH = 266;
inline constexpr DISPID DISPID_WINDOWSETHEIGHT = 267;
inline constexpr DISPID DISPID_CLIENTTOHOSTWINDOW = 268;
inline constexpr DISPID DISPID_SETSECURELOCKICON = 269;
inline constexpr DISPID DISPID_FILEDOWNLOAD = 270;
inline constexpr DISPID DISPID_NAVIGATEERROR = 271;

// CommandStateChange's command.
inline constexpr LONG CSC_UPDATECOMMANDS = -1;
inline constexpr LONG CSC_NAVIGATEFORWARD = 1;
inline constexpr LONG CSC_NAVIGATEBACK = 2;

// Codes of NavigateError for a failure below HTTP (the HTTP status otherwise).
inline constexpr LONG INET_E_CANNOT_CONNECT = static_cast<LONG>(0x800C0004u);
inline constexpr LONG INET_E_RESOURCE_NOT_FOUND = static_cast<LONG>(0x800C0005u);
inline constexpr LONG INET_E_CONNECTION_TIMEOUT = static_cast<LONG>(0x800C000Bu);
inline constexpr LONG INET_E_INVALID_URL = static_cast<LONG>(0x800C0002u);
inline constexpr LONG INET_E_UNKNOWN_PROTOCOL = static_cast<LONG>(0x800C000Du);

class WebBrowserEvents {
public:
    virtual ~WebBrowserEvents() = default;

    // Before every navigation, the host's own Navigate2 included. `browser` is the browser
    // object of the window that navigates: the control itself for the top-level window, a
    // frame's own object (a WebBrowser whose Navigate2 navigates that frame) for a frame; it is
    // valid for the call. `postData` is empty when the navigation carries no body; `headers`
    // holds the extra header lines ("Name: value\r\n"). Setting `cancel` stops the
    // navigation; the handler may call Navigate2 again meanwhile.
    virtual void BeforeNavigate2(const std::shared_ptr<Dispatch>& browser,
                                 const std::u16string& url, LONG flags,
                                 const std::u16string& targetFrameName,
                                 const std::vector<BYTE>& postData, const std::u16string& headers,
                                 bool& cancel) {
        (void)browser, (void)url, (void)flags, (void)targetFrameName, (void)postData, (void)headers,
            (void)cancel;
    }
    // A navigation needs a new window ("_blank", an unknown target name, window.open). The host
    // may hand a browser of its own in `browser`; `cancel` refuses the window.
    virtual void NewWindow2(std::shared_ptr<Dispatch>* browser, bool& cancel) {
        (void)browser, (void)cancel;
    }
    // The new document exists; its scripts have not run yet. Raised for frames too.
    virtual void NavigateComplete2(const std::u16string& url) { (void)url; }
    // The document and its frames have loaded: frames first, the top document last.
    virtual void DocumentComplete(const std::u16string& url) { (void)url; }
    // The page could not be loaded: `statusCode` is the HTTP status or an INET_E_ code. Unless
    // cancelled, the engine's error page loads next.
    virtual void NavigateError(const std::u16string& url, const std::u16string& frame,
                               LONG statusCode, bool& cancel) {
        (void)url, (void)frame, (void)statusCode, (void)cancel;
    }
    virtual void StatusTextChange(const std::u16string& text) { (void)text; }
    virtual void TitleChange(const std::u16string& title) { (void)title; }
    virtual void CommandStateChange(LONG command, bool enabled) { (void)command, (void)enabled; }
    virtual void ProgressChange(LONG progress, LONG progressMax) {
        (void)progress, (void)progressMax;
    }
    virtual void DownloadBegin() {}
    virtual void DownloadComplete() {}
    virtual void PropertyChange(const std::u16string& property) { (void)property; }
    // A page script asked to close its window (window.close()).
    virtual void WindowClosing(bool isChildWindow, bool& cancel) {
        (void)isChildWindow, (void)cancel;
    }
    virtual void OnQuit() {}
    virtual void OnVisible(bool visible) { (void)visible; }
};

}  // namespace zr::engine
