#include "platform/Gdi.h"
#include "platform/User.h"
namespace zr {
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) { *paint = PAINTSTRUCT{}; RedrawWindow(hwnd, nullptr, nullptr, RDW_VALIDATE); return nullptr; }
BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }
}
