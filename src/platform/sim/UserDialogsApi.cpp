// Message boxes, dialogs and dialog items on the simulated desktop.
#include "platform/User.h"
#include "platform/sim/DefaultWindowProc.h"
#include "platform/sim/Dialogs.h"
#include "platform/sim/MessageBoxes.h"
#include "platform/sim/Messages.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/WindowTree.h"

namespace zr {

using sim::SeamCall;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    SeamCall call("MessageBoxA");
    return call.desktop().messageBoxes().Show(owner, text, caption, type);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam) {
    SeamCall call("DialogBoxParamA");
    sim::Desktop& desktop = call.desktop();
    const resources::DialogTemplate* dialogTemplate = desktop.dialogs().FindTemplate(templateName);
    if (dialogTemplate == nullptr) {
        return call.Fail<INT_PTR>(ERROR_RESOURCE_NAME_NOT_FOUND, -1);
    }
    const HWND owner = parent ? desktop.tree().Root(parent) : nullptr;
    const HWND dialog = desktop.dialogs().Create(instance, *dialogTemplate, owner, proc, initParam);
    if (dialog == nullptr) {
        return -1;
    }
    const std::string caption(dialogTemplate->caption);
    return desktop.dialogs().RunModal(dialog, owner, [&] {
        if (desktop.tree().Find(dialog) != nullptr) {
            desktop.user().OnBoxShown(dialog, caption, sim::StaticTexts(desktop, dialog),
                                      dialogTemplate->style, true, IDCANCEL);
        }
    });
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam) {
    SeamCall call("CreateDialogParamA");
    sim::Desktop& desktop = call.desktop();
    const resources::DialogTemplate* dialogTemplate = desktop.dialogs().FindTemplate(templateName);
    if (dialogTemplate == nullptr) {
        return call.Fail<HWND>(ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
    }
    return desktop.dialogs().Create(instance, *dialogTemplate, parent, proc, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    SeamCall call("EndDialog");
    sim::Desktop& desktop = call.desktop();
    if (!desktop.dialogs().End(dialog, result)) {
        return FALSE;
    }
    desktop.user().OnBoxClosed(dialog, result);
    return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    SeamCall call("IsDialogMessageA");
    return msg != nullptr && call.desktop().dialogs().IsDialogMessage(dialog, *msg) ? TRUE : FALSE;
}

LONG GetDialogBaseUnits() {
    const SIZE units = sim::Dialogs::SystemBaseUnits();
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy)));
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    SeamCall call("MapDialogRect");
    if (call.desktop().tree().Find(dialog) == nullptr || rect == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    const SIZE units = call.desktop().dialogs().BaseUnits(dialog);
    rect->left = rect->left * units.cx / 4;
    rect->right = rect->right * units.cx / 4;
    rect->top = rect->top * units.cy / 8;
    rect->bottom = rect->bottom * units.cy / 8;
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    SeamCall call("GetDlgItem");
    sim::WindowTree& tree = call.desktop().tree();
    if (tree.Find(dialog) == nullptr) {
        return call.Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    for (HWND child : tree.Children(dialog)) {
        if (tree.Find(child)->id == id) {
            return child;
        }
    }
    return call.Fail<HWND>(ERROR_CONTROL_ID_NOT_FOUND, nullptr);
}

int GetDlgCtrlID(HWND hwnd) {
    SeamCall call("GetDlgCtrlID");
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<int>(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    return window->IsChildStyle() ? static_cast<int>(window->id) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    SeamCall call("SetDlgItemTextA");
    const HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        return FALSE;
    }
    return static_cast<BOOL>(
        call.desktop().messages().Send(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    SeamCall call("GetDlgItemTextA");
    const HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return static_cast<UINT>(call.desktop().messages().Send(
        item, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

}  // namespace zr
