#include "browser/ASBView.h"

#include <algorithm>

#include "app/ASBApp.h"
#include "platform/Shell.h"

namespace zr {
namespace {

constexpr DWORD kUserAgentRoom = 1024;

std::string EngineUserAgent() {
    char text[kUserAgentRoom] = {};
    DWORD size = kUserAgentRoom;
    if (FAILED(ObtainUserAgentString(0, text, &size))) {
        return {};
    }
    return std::string(text, std::find(text, text + kUserAgentRoom, '\0'));
}

}  // namespace

CASBView::CASBView() : m_strDefaultUserAgent(EngineUserAgent()) {}

CASBView::~CASBView() {
    // The application must not keep a view that is gone (the keyboard filter and the process
    // watch reach the view through it).
    if (CASBApp* app = CASBApp::Current(); app != nullptr && app->mainView == this) {
        app->mainView = nullptr;
    }
}

void CASBView::NavigateToStart() {}

int CASBView::OnCreate(CREATESTRUCTA* cs) {
    if (CView::OnCreate(cs) == -1) {
        return -1;
    }
    if (CASBApp* app = CASBApp::Current()) {
        app->mainView = this;
    }
    return 0;
}

}  // namespace zr
