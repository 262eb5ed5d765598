#include "app/Splash.h"

#include "app/SplashWindow.h"
#include "common/ProcessWide.h"

namespace zr {
namespace {

// Key and button presses, in the client area and out of it.
bool DismissesSplash(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            return true;
        default:
            return false;
    }
}

}  // namespace

void EnableSplash(LONG enabled, const std::string& text) {
    SplashState& splash = ProcessWide().splash;
    splash.splashEnabled = enabled;
    splash.splashText = text;
}

void ShowSplash(CWnd* owner) {
    SplashState& splash = ProcessWide().splash;
    if (splash.splashEnabled == 0 || splash.splashWindow != nullptr) {
        return;
    }
    auto* window = new CSplashWindow;
    splash.splashWindow = window;
    if (!window->Create(owner)) {
        // A window that was made and went again has deleted its object already, and with it
        // the slot; otherwise the object goes here (which clears the slot).
        if (splash.splashWindow == window) {
            delete window;
        }
        return;
    }
    window->UpdateWindow();
}

bool PreTranslateSplashMessage(const MSG& msg) {
    CSplashWindow* window = ProcessWide().splash.splashWindow;
    if (window == nullptr || window->m_hWnd == nullptr || !DismissesSplash(msg.message)) {
        return false;
    }
    window->HideSplashScreen();
    return true;
}

}  // namespace zr
