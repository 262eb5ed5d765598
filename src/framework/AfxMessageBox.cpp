#include "framework/AfxMessageBox.h"

#include "framework/AfxLoadString.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "platform/User.h"

namespace zr {
namespace {

// The window that owns the application's boxes: the main window's top-level window, else the
// thread's active window.
HWND MessageBoxOwner() {
    HWND owner = nullptr;
    if (const CWnd* main = AfxGetMainWnd()) {
        owner = main->m_hWnd;
    }
    // A pop-up cannot be owned by a child window.
    while (owner != nullptr &&
           (static_cast<DWORD>(GetWindowLongA(owner, GWL_STYLE)) & WS_CHILD) != 0) {
        owner = GetParent(owner);
    }
    if (owner == nullptr || !IsWindow(owner)) {
        owner = GetActiveWindow();
    }
    return owner;
}

int ShowAppMessageBox(LPCSTR text, UINT type) {
    const std::string caption = AfxGetAppName();
    return MessageBoxA(MessageBoxOwner(), text, caption.c_str(), type);
}

}  // namespace

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT /*helpId*/) {
    return ShowAppMessageBox(prompt, type);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
    if (CWinApp* app = AfxGetApp()) {
        return app->DoMessageBox(text, type, helpId);
    }
    return ShowAppMessageBox(text, type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
    const std::string text = AfxLoadString(promptId);
    return AfxMessageBox(text.c_str(), type, helpId == static_cast<UINT>(-1) ? promptId : helpId);
}

}  // namespace zr
