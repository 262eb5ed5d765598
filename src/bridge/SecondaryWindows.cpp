#include "bridge/SecondaryWindows.h"

#include "bridge/PopUpOptions.h"

namespace zr {

void OpenPopUp(const PopUpOptions& /*options*/) {}

bool CloseAllPopUps() {
    return false;
}

void OpenFrame(const std::string& /*options*/) {}

bool CloseFrame() {
    return false;
}

bool ShowFrame() {
    return false;
}

bool HideFrame() {
    return false;
}

}  // namespace zr
