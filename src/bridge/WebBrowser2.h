// The system's thin window class around the HTML control, as a control wrapper is: Create makes
// the control a child window of its parent, and the Document property and the Navigate2 method
// are reached through the control's dispatch interface, by dispatch id. The control sits on the
// class library's own site, so none of the browser view's host answers apply to it.
#pragma once

#include <memory>
#include <string>

#include "engine/Variant.h"
#include "framework/CWnd.h"

namespace zr {

namespace engine {
class Dispatch;
}

class CWebBrowser2 : public CWnd {
public:
    // Creates the control (class {8856F961-340A-11D0-A96B-00C04FD705A2}) as this object's
    // window, a child of `parent` with the given style, rectangle and id.
    BOOL Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;

    // The Document property (203): the top-level document, or null before there is one or when
    // no control was made. Throws COleException when the control refuses.
    std::shared_ptr<engine::Dispatch> GetDocument();
    // Navigate2 (500) with its five arguments. Throws COleException when the control refuses.
    void Navigate2(const engine::Variant& url, const engine::Variant& flags,
                   const engine::Variant& targetFrameName, const engine::Variant& postData,
                   const engine::Variant& headers);
    // Navigate2 to `url` in the top frame with no history entry and nothing written to the
    // cache (flags 10), no body, no headers. An address the control refuses leaves the page
    // empty; nothing is shown to the candidate about it.
    void NavigateTopWithoutHistory(const std::string& url);
    // Fills a client area of `cx` x `cy` from its corner, once the control's window exists.
    void FillClient(int cx, int cy);
    // The control's own pre-translation: offers a key message to the control, TRUE when it
    // took it. Not the window's PreTranslateMessage: only the hosting dialog offers it keys.
    BOOL TranslateKey(MSG* msg);

    inline static const CRuntimeClass runtimeClass{"CWebBrowser2", &CWnd::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

// The pre-translation of a dialog that hosts `browser`: a key-down of Enter or Escape goes to the
// control (the page acts on it), never to the dialog's OK and Cancel; every other message to the
// plain window's pre-translation, so the dialog does no dialog-key handling of its own.
BOOL PreTranslateForBrowserDialog(CWnd& dialog, CWebBrowser2& browser, MSG* msg);

}  // namespace zr
