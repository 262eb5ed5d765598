#include "browser/ASBView.h"

#include <cstring>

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
    return std::string(text, strnlen(text, kUserAgentRoom));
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

void CASBView::GoBack() {}

void CASBView::Navigate(LPCSTR url, DWORD flags, LPCSTR targetFrame, LPCSTR /*headers*/,
                        const void* postData, DWORD postLength) {
    m_strLastURL = url != nullptr ? url : "";
    m_dwLastNavigateFlags = flags;
    m_strLastTargetFrame = targetFrame != nullptr ? targetFrame : "";
    m_baLastPostData.clear();
    if (postData != nullptr) {
        m_baLastPostData.assign(static_cast<const char*>(postData), postLength);
    }
}

void CASBView::ReloadLastNavigation() {
    const std::string url = m_strLastURL;
    const std::string targetFrame = m_strLastTargetFrame;
    const std::string postData = m_baLastPostData;
    Navigate(url.c_str(), m_dwLastNavigateFlags, targetFrame.c_str(), "", postData.data(),
             static_cast<DWORD>(postData.size()));
}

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
