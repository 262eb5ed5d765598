#include "common/ProcessWide.h"

namespace zr {

ProcessWideState& ProcessWide() {
    static ProcessWideState state;
    return state;
}

void ResetProcessWide() {
    ProcessWide() = ProcessWideState{};
}

}  // namespace zr
