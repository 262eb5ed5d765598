#include "bridge/SecondaryWindows.h"

#include <vector>

#include "common/ProcessWide.h"
#include "bridge/FrameButton.h"
#include "bridge/FrameDialog.h"
#include "bridge/PopUpDialog.h"
#include "bridge/PopUpOptions.h"
#include "platform/User.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

SecondaryWindowsState& State() {
    return ProcessWide().secondaryWindows;
}

void ShowTab(CFrameDialog& frame, int command) {
    if (CFrameButton* tab = frame.tab(); tab != nullptr && tab->m_hWnd != nullptr) {
        tab->ShowWindow(command);
    }
}

}  // namespace

void OpenPopUp(const PopUpOptions& options) {
    PopUpRegistry& registry = State().popUps;
    if (const auto open = registry.find(options.href); open != registry.end()) {
        ShowWindow(open->second, SW_SHOW);
        return;
    }
    auto* popUp = new CPopUpDialog(options);
    if (!popUp->Create(resources::IDD_POPUP)) {
        delete popUp;  // no window was made, so nothing else deletes it
        return;
    }
    popUp->ShowWindow(SW_SHOW);
    registry[options.href] = popUp->m_hWnd;
}

bool CloseAllPopUps() {
    PopUpRegistry& registry = State().popUps;
    if (registry.empty()) {
        return false;
    }
    for (const auto& [href, window] : registry) {
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    registry.clear();
    return true;
}

void OpenFrame(const FrameOptions& options) {
    CFrameDialog*& slot = State().frame;
    if (slot != nullptr) {
        ShowTab(*slot, SW_HIDE);
        slot->ShowWindow(SW_SHOW);
        return;
    }
    auto* frame = new CFrameDialog(options);
    if (!frame->Create(resources::IDD_FRAME)) {
        delete frame;  // no window was made, so nothing else deletes it
        return;
    }
    frame->ShowWindow(SW_SHOW);
    slot = frame;
    frame->SetClosing(false);
}

bool CloseFrame() {
    CFrameDialog*& slot = State().frame;
    if (slot == nullptr) {
        return false;
    }
    slot->SetClosing(true);
    slot->PostMessage(WM_CLOSE, 0, 0);
    slot = nullptr;
    return true;
}

bool ShowFrame() {
    CFrameDialog* frame = State().frame;
    if (frame == nullptr) {
        return false;
    }
    ShowTab(*frame, SW_HIDE);
    frame->ShowWindow(SW_SHOW);
    return true;
}

bool HideFrame() {
    CFrameDialog* frame = State().frame;
    if (frame == nullptr) {
        return false;
    }
    frame->ShowWindow(SW_HIDE);
    ShowTab(*frame, SW_SHOW);
    return true;
}

void DestroySecondaryWindows() {
    // Each pop-up leaves the registry as its window goes, so the list is taken first.
    std::vector<HWND> popUps;
    for (const auto& [href, window] : State().popUps) {
        popUps.push_back(window);
    }
    for (const HWND window : popUps) {
        DestroyWindow(window);
    }
    // The page's own close: the tab goes, then the frame.
    if (CFrameDialog* frame = State().frame) {
        frame->SetClosing(true);
        frame->SendMessage(WM_CLOSE, 0, 0);
    }
}

}  // namespace zr
