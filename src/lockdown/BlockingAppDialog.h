// The dialog that names a blacklisted application the candidate must close before the
// assessment can start, with a 'More Info' button that opens the application's help page.
#pragma once

#include <string>

#include "framework/CDialog.h"

namespace zr {

class BlockingAppDialog : public CDialog {
public:
    BlockingAppDialog(std::string displayName, std::string helpAddress, CWnd* parent);

    // The caption is the program's name; the message names the application three times.
    BOOL OnInitDialog() override;

    inline static const CRuntimeClass runtimeClass{"BlockingAppDialog", &CDialog::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    // Opens the help page with the shell; a failure is reported and the dialog stays open.
    void OnMoreInfo();

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_COMMAND<&BlockingAppDialog::OnMoreInfo>(1001),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CDialog::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    std::string m_displayName;
    std::string m_helpAddress;
};

// The start-up process check's dialog for one blacklisted application, owned by the desktop
// window; returns when the candidate has closed it.
void ShowBlockingAppDialog(const std::string& displayName, const std::string& helpAddress);

}  // namespace zr
