// The splash picture shown while the main window comes up. Start-up enables it with the launch's
// banner text, shows it over the main window, and the application offers it every message first.
// The window itself is not built yet: until it is, enabling records nothing, showing shows
// nothing and no message is consumed.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

class CWnd;

void EnableSplash(LONG enabled, const std::string& text);
// Shows the splash window owned by `owner` if it is enabled and none exists.
void ShowSplash(CWnd* owner);
// True when the splash window consumed the message (a key or click that dismisses it).
bool PreTranslateSplashMessage(const MSG& msg);

}  // namespace zr
