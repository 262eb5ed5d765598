#include "bridge/Upgrade.h"

namespace zr {

void RunUpgradeCheck(CMainFrame& /*frame*/) {}

}  // namespace zr
