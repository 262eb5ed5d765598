#include "support/PictureDump.h"

#include <cstdlib>
#include <string>

#include "platform/sim/Baton.h"
#include "platform/sim/DrawingRenderer.h"

namespace zr::test {

void DumpWindowPicture(sim::Desktop& desktop, HWND hwnd, const char* name) {
    const char* folder = std::getenv("ZR_PICTURE_DIR");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    sim::BatonGuard guard(desktop.baton());
    sim::WriteWindowPicture(desktop, hwnd, std::string(folder) + "/" + name + ".ppm");
}

}  // namespace zr::test
