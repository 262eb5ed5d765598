#include "app/Splash.h"

namespace zr {

void EnableSplash(LONG /*enabled*/, const std::string& /*text*/) {}

void ShowSplash(CWnd* /*owner*/) {}

bool PreTranslateSplashMessage(const MSG& /*msg*/) {
    return false;
}

}  // namespace zr
