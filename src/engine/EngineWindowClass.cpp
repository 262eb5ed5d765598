#include "engine/EngineWindowClass.h"

namespace zr::engine {

void RegisterEngineWindowClass(const char* className, WNDPROC procedure, HCURSOR cursor) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(nullptr, className, &existing)) {
        return;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass);
}

}  // namespace zr::engine
