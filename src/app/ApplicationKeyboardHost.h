// What the keyboard filter reads from the running application on each key event: the page's
// settings, the error-page flags, whether the filter is fully active, and the windows its
// commands go to.
#pragma once

#include "lockdown/KeyboardFilterHost.h"

namespace zr {

class CASBApp;

class ApplicationKeyboardHost final : public KeyboardFilterHost {
public:
    explicit ApplicationKeyboardHost(CASBApp& app) : m_app(app) {}

    KeyboardFilterSettings ReadSettings() override;
    // The active element of the page in the pop-up that holds the focus, else of the main
    // view's page.
    FocusedElement ReadFocusedElement() override;
    HWND MainViewWindow() override;
    HWND MainFrameWindow() override;
    void WriteLogLine(std::string_view line) override;

private:
    CASBApp& m_app;
};

}  // namespace zr
