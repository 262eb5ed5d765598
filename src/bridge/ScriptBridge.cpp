#include "bridge/ScriptBridge.h"

namespace zr {

CScriptBridge::CScriptBridge() {
    EnableAutomation();
}

}  // namespace zr
