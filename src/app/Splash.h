// The splash picture shown while the main window comes up. Start-up enables it with the launch's
// banner text and shows it over the main window; the application offers it every message first,
// and a key press or click removes it (and goes no further).
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

class CWnd;

void EnableSplash(LONG enabled, const std::string& text);
// Shows the splash window owned by `owner` if it is enabled and none exists. A picture that
// cannot be loaded means no splash window, and nothing more.
void ShowSplash(CWnd* owner);
// True when the splash window consumed the message (a key or click that dismisses it).
bool PreTranslateSplashMessage(const MSG& msg);

}  // namespace zr
