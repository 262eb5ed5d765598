#include "common/ScreenSize.h"

#include "platform/User.h"

namespace zr {

ScreenSize ScreenSize::Current() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace zr
