// The upgrade check run by the main frame's close step, before the frame goes.
#pragma once

namespace zr {

class CMainFrame;

// Asks the upgrade endpoint whether a newer version exists and offers it. Returns before the
// frame is destroyed. Not built yet: it checks nothing.
void RunUpgradeCheck(CMainFrame& frame);

}  // namespace zr
