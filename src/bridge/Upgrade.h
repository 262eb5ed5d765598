// The upgrade check run by the main frame's close step, before the frame goes.
#pragma once

namespace zr {

class CMainFrame;

// Asks the upgrade endpoint ("Upgrade Url" under the product's registry key), at most once per
// waiting period, whether a newer version exists; offers the installer it names, downloads it
// with a progress window and starts it. Returns before the frame is destroyed; internet and file
// errors do not reach the caller (an internet error deletes the stored date, so that the next
// exit asks again).
void RunUpgradeCheck(CMainFrame& frame);

}  // namespace zr
