// The site of one hosted control: it creates the control through the installed engine, answers
// the control's ambient properties (the hosting window first, then the library's defaults),
// and hands the control's events to the hosting window's event entries (ON_EVENT), each as an
// AFX_EVENT with these arguments:
//
//   102 StatusTextChange   text
//   104 DownloadComplete   -
//   105 CommandStateChange command, enabled
//   106 DownloadBegin      -
//   108 ProgressChange     progress, maximum
//   112 PropertyChange     property
//   113 TitleChange        title
//   250 BeforeNavigate2    browser object, URL, flags, target frame, post bytes, header text,
//                          cancel (out)
//   251 NewWindow2         dispatch (out), cancel (out)
//   252 NavigateComplete2  URL
//   253 OnQuit             -
//   254 OnVisible          visible
//   259 DocumentComplete   URL
//   263 WindowClosing      child window, cancel (out)
//   271 NavigateError      URL, frame, status code, cancel (out)
//
// The library's site offers none of the engine's host interfaces (the engine then uses its own
// menus, boxes and defaults); a derived site offers them by overriding the accessors.
#pragma once

#include <memory>
#include <vector>

#include "engine/ControlSite.h"
#include "engine/WebBrowser.h"
#include "engine/WebBrowserEvents.h"
#include "framework/ControlEvent.h"

namespace zr {

class COleControlContainer;
class CWnd;

// The HTML control's class.
inline constexpr CLSID CLSID_WebBrowser = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

class COleControlSite : public engine::ControlSite, public engine::WebBrowserEvents {
public:
    explicit COleControlSite(COleControlContainer& container);
    ~COleControlSite() override;
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    // Creates the control (only the HTML control exists) and makes `control` its window object.
    virtual BOOL CreateControl(CWnd* control, const CLSID& clsid, LPCSTR windowName, DWORD style,
                               const RECT& rect, UINT id);
    engine::WebBrowser* GetBrowser() const { return m_pBrowser.get(); }
    COleControlContainer& GetContainer() const { return m_container; }

    // engine::ControlSite
    bool OnAmbientProperty(engine::DISPID id, engine::Variant* value) override;

    // engine::WebBrowserEvents: each becomes an AFX_EVENT for the hosting window.
    void BeforeNavigate2(const std::shared_ptr<engine::Dispatch>& browser,
                         const std::u16string& url, LONG flags,
                         const std::u16string& targetFrameName, const std::vector<BYTE>& postData,
                         const std::u16string& headers, bool& cancel) override;
    void NewWindow2(std::shared_ptr<engine::Dispatch>* browser, bool& cancel) override;
    void NavigateComplete2(const std::u16string& url) override;
    void DocumentComplete(const std::u16string& url) override;
    void NavigateError(const std::u16string& url, const std::u16string& frame, LONG statusCode,
                       bool& cancel) override;
    void StatusTextChange(const std::u16string& text) override;
    void TitleChange(const std::u16string& title) override;
    void CommandStateChange(LONG command, bool enabled) override;
    void ProgressChange(LONG progress, LONG progressMax) override;
    void DownloadBegin() override;
    void DownloadComplete() override;
    void PropertyChange(const std::u16string& property) override;
    void WindowClosing(bool isChildWindow, bool& cancel) override;
    void OnQuit() override;
    void OnVisible(bool visible) override;

    HWND m_hWnd = nullptr;  // the control's window
    UINT m_nID = 0;

protected:
    // Hands the event to the hosting window; true when an ON_EVENT entry took it.
    BOOL FireEvent(engine::DISPID id, std::vector<AFX_EVENT_ARGUMENT> arguments);

    COleControlContainer& m_container;
    CWnd* m_pWndCtrl = nullptr;  // the control's window object
    std::unique_ptr<engine::WebBrowser> m_pBrowser;
};

}  // namespace zr
