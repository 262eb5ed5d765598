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

HWND CreateEngineWindow(const char* className, WNDPROC procedure, HWND parent, const RECT& rect,
                        DWORD style, UINT controlId) {
    RegisterEngineWindowClass(className, procedure, LoadCursorA(nullptr, IDC_ARROW));
    return CreateWindowExA(0, className, "", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), nullptr,
                           nullptr);
}

}  // namespace zr::engine
