#include "lockdown/BlockingAppDialog.h"

#include "common/FormatText.h"
#include "common/ResourceString.h"
#include "framework/AfxMessageBox.h"
#include "platform/Shell.h"
#include "platform/User.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr INT_PTR kLastShellError = 32;  // ShellExecuteA's results up to 32 are errors

}  // namespace

BlockingAppDialog::BlockingAppDialog(std::string displayName, std::string helpAddress, CWnd* parent)
    : CDialog(resources::IDD_BLOCKING_APPLICATION, parent),
      m_displayName(std::move(displayName)),
      m_helpAddress(std::move(helpAddress)) {}

BOOL BlockingAppDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(LoadResourceString(resources::IDS_APP_TITLE).c_str());
    // The string table's text is a printf format naming the application three times.
    const std::string format = LoadResourceString(resources::IDS_BLOCKING_APPLICATION);
    const char* name = m_displayName.c_str();
    if (CWnd* message = GetDlgItem(static_cast<int>(resources::IDC_BLOCKING_MESSAGE))) {
        message->SetWindowText(FormatText(format.c_str(), name, name, name).c_str());
    }
    return TRUE;
}

void BlockingAppDialog::OnMoreInfo() {
    const HINSTANCE result = ShellExecuteA(GetDesktopWindow(), "open", m_helpAddress.c_str(),
                                           nullptr, nullptr, SW_SHOWNORMAL);
    const auto code = reinterpret_cast<INT_PTR>(result);
    if (code <= kLastShellError) {
        AfxMessageBox(FormatText("Cannot open URL %s, error code %d", m_helpAddress.c_str(),
                                 static_cast<int>(code))
                          .c_str());
    }
}

void ShowBlockingAppDialog(const std::string& displayName, const std::string& helpAddress) {
    BlockingAppDialog dialog(displayName, helpAddress, CWnd::FromHandle(GetDesktopWindow()));
    dialog.DoModal();
}

}  // namespace zr
