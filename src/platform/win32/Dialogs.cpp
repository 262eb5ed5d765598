// Message boxes and dialogs (user32).
#include "platform/User.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::CallbackToWindows;
using win32::FromWindows;
using win32::ToWindows;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxA(ToWindows(owner), text, caption, type);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam) {
    return ::DialogBoxParamA(ToWindows(instance), templateName, ToWindows(parent),
                             CallbackToWindows<::DLGPROC>(proc), initParam);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam) {
    return FromWindows<HWND>(::CreateDialogParamA(ToWindows(instance), templateName,
                                                  ToWindows(parent),
                                                  CallbackToWindows<::DLGPROC>(proc), initParam));
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    return ::EndDialog(ToWindows(dialog), result);
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    return ::IsDialogMessageA(ToWindows(dialog), ToWindows(msg));
}

LONG GetDialogBaseUnits() {
    return ::GetDialogBaseUnits();
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    return ::MapDialogRect(ToWindows(dialog), ToWindows(rect));
}

}  // namespace zr
