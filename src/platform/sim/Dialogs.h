// Dialogs from templates: the "#32770" window with its controls laid out in dialog units,
// WM_INITDIALOG, the dialog procedure behind DefDlgProc, modal loops that disable the owner
// and still dispatch the thread's other messages, EndDialog and IsDialogMessageA.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/User.h"
#include "resources/Resources.h"

namespace zr::sim {

class Desktop;

class Dialogs {
public:
    explicit Dialogs(Desktop& desktop);

    // The template a name refers to: one a test gave, else the program's resources.
    const resources::DialogTemplate* FindTemplate(LPCSTR name) const;
    // Gives a template for an id (tests, until the resource generator provides them). The
    // caller keeps the template and its controls alive.
    void RegisterTemplate(std::uint32_t id, const resources::DialogTemplate& dialogTemplate);

    HWND Create(HINSTANCE instance, const resources::DialogTemplate& dialogTemplate, HWND owner,
                DLGPROC procedure, LPARAM initParam);
    // Runs the modal loop until EndDialog (or WM_QUIT); the owner is disabled meanwhile.
    // `shown` runs once the dialog is up (the scripted user looks at it then).
    INT_PTR RunModal(HWND dialog, HWND owner, const std::function<void()>& shown);
    bool End(HWND dialog, INT_PTR result);
    bool IsDialogMessage(HWND dialog, const MSG& msg);

    // Dialog base units of a dialog (from its template's font), or of the system font.
    SIZE BaseUnits(HWND dialog) const;
    static SIZE SystemBaseUnits() { return {8, 16}; }

    // The procedure of the "#32770" class.
    static LRESULT DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct State {
        SIZE baseUnits{};
        bool ended = false;
        INT_PTR result = 0;
        HWND focus = nullptr;        // the control that had the focus when the dialog lost it
        bool disabledOwner = false;  // a modal dialog gives its owner back when it ends
    };

    LRESULT DefaultDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND NextTabStop(HWND dialog, HWND from, bool backwards) const;
    HWND DefaultButton(HWND dialog) const;
    HWND MnemonicControl(HWND dialog, char character) const;
    void Click(HWND dialog, HWND control);

    Desktop& m_desktop;
    std::map<HWND, State> m_states;
    std::map<std::uint32_t, resources::DialogTemplate> m_templates;
};

// The text of every STATIC control of a dialog, joined by new lines (what a box "says").
std::string StaticTexts(Desktop& desktop, HWND dialog);

}  // namespace zr::sim
