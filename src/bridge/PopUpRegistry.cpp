#include "bridge/PopUpRegistry.h"

#include "common/ProcessWide.h"
#include "bridge/PopUpDialog.h"
#include "platform/User.h"

namespace zr {
namespace {

CPopUpDialog* PopUpOf(HWND window) {
    return dynamic_cast<CPopUpDialog*>(CWnd::FromHandlePermanent(window));
}

}  // namespace

CPopUpDialog* PopUpContaining(HWND focus) {
    for (const auto& [href, window] : ProcessWide().secondaryWindows.popUps) {
        if (IsChild(window, focus)) {
            return PopUpOf(window);
        }
    }
    return nullptr;
}

CPopUpDialog* FindPopUp(const std::string& href) {
    const PopUpRegistry& registry = ProcessWide().secondaryWindows.popUps;
    const auto found = registry.find(href);
    return found != registry.end() ? PopUpOf(found->second) : nullptr;
}

}  // namespace zr
