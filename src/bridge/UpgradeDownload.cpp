#include "bridge/UpgradeDownload.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "bridge/MainFrame.h"
#include "bridge/ProgressWindow.h"
#include "bridge/SecondaryWindows.h"
#include "common/FormatText.h"
#include "common/ResourceString.h"
#include "framework/AfxInet.h"
#include "framework/AfxMessageBox.h"
#include "platform/Kernel.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr DWORD kTempPathSize = 1024;
constexpr UINT kDownloadReadBuffer = 10000;
constexpr UINT kBlockSize = 1024;
constexpr long kBytesPerKilobyte = 1024;
constexpr DWORD_PTR kContext = 1;

// The temporary folder as the platform gives it (with its trailing backslash); empty when it
// gives none.
std::string TempFolder() {
    char folder[kTempPathSize] = {};
    const DWORD length = GetTempPathA(kTempPathSize, folder);
    return length > 0 && length < kTempPathSize ? std::string(folder, length) : std::string();
}

void ReportFileError(const std::string& path) {
    const auto error = static_cast<LONG>(GetLastError());
    CFileException(CFileException::OsErrorToException(error), error, path).ReportError();
}

// The installer file being written; a file that is not kept is deleted when it goes.
class InstallerFile {
public:
    explicit InstallerFile(std::string path) : m_path(std::move(path)) {}
    ~InstallerFile() {
        Close();
        if (!m_keep) {
            DeleteFileA(m_path.c_str());
        }
    }
    InstallerFile(const InstallerFile&) = delete;
    InstallerFile& operator=(const InstallerFile&) = delete;

    bool Create() {
        m_handle = CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        return m_handle != INVALID_HANDLE_VALUE;
    }
    bool Write(const char* bytes, UINT count) {
        DWORD written = 0;
        return WriteFile(m_handle, bytes, count, &written, nullptr) && written == count;
    }
    void Close() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
            m_handle = INVALID_HANDLE_VALUE;
        }
    }
    void Keep() { m_keep = true; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    bool m_keep = false;
};

void StartInstaller(CMainFrame& frame, const std::string& path, const std::string& folder) {
    // The command line must be writable: the frame keeps it for the call.
    frame.installerArguments = LoadResourceString(resources::IDS_INSTALLER_COMMAND_LINE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(path.c_str(), frame.installerArguments.data(), nullptr, nullptr, FALSE, 0,
                       nullptr, folder.c_str(), &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

}  // namespace

void OfferAndInstall(CMainFrame& frame, CInternetSession& session,
                     const UpgradeCheckDateStore& store, const COleDateTime& now,
                     const UpgradeAnswer& answer, const WebAddress& installer) {
    const std::unique_ptr<CHttpConnection> connection =
        session.GetHttpConnection(installer.server.c_str(), installer.port);
    const std::unique_ptr<CHttpFile> request =
        connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, installer.object.c_str(), nullptr,
                                kContext, nullptr, nullptr,
                                INTERNET_FLAG_RELOAD | INTERNET_FLAG_DONT_CACHE |
                                    (installer.secure ? INTERNET_FLAG_SECURE : 0));
    request->SendRequest();
    request->SetReadBufferSize(kDownloadReadBuffer);
    // An error page is no installer.
    DWORD status = 0;
    if (!request->QueryInfoStatusCode(status) || status != HTTP_STATUS_OK) {
        AfxThrowInternetException(kContext, ERROR_HTTP_INVALID_SERVER_RESPONSE);
    }

    const std::string folder = TempFolder();
    if (folder.empty()) {
        return;  // nowhere to save it
    }
    const std::string path = folder + LoadResourceString(resources::IDS_INSTALLER_FILE_NAME);
    DeleteFileA(path.c_str());

    // Without an announced length the offer shows 0 Kb and the bar stays at 0%.
    DWORD length = 0;
    const bool lengthKnown = request->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length) != FALSE;
    if (!lengthKnown) {
        length = 0;
    }
    const std::string offer = FormatText(LoadResourceString(resources::IDS_UPGRADE_OFFER).c_str(),
                                         static_cast<long>(length / kBytesPerKilobyte));
    if (AfxMessageBox(offer.c_str(), MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
        return;
    }

    frame.ModifyStyleEx(WS_EX_TOPMOST, 0);
    frame.ShowWindow(SW_HIDE);
    HideFrame();
    store.Delete();

    InstallerFile file(path);
    if (!file.Create()) {
        ReportFileError(path);
        return;
    }
    ProgressWindow progress;
    progress.Create(&frame, LoadResourceString(resources::IDS_UPGRADE_CAPTION).c_str(), TRUE,
                    FALSE);
    progress.SetRange(0, static_cast<int>(std::min<DWORD>(length, INT_MAX)), 1);
    progress.SetText("%s", (LoadResourceString(resources::IDS_DOWNLOADING) + path).c_str());

    std::uint64_t received = 0;
    char block[kBlockSize];
    for (;;) {
        const UINT read = request->Read(block, sizeof block);
        if (read == 0 || progress.Cancelled()) {
            break;
        }
        if (!file.Write(block, read)) {
            ReportFileError(path);
            return;
        }
        received += read;
        progress.SetStep(static_cast<int>(read));
        progress.StepIt();
        progress.PeekAndPump(TRUE);
    }
    file.Close();
    if (progress.Cancelled()) {
        return;
    }
    // A connection that ended early leaves a broken installer: never start it.
    if (lengthKnown && received != length) {
        AfxThrowInternetException(kContext, ERROR_INTERNET_CONNECTION_ABORTED);
    }
    file.Keep();
    // Without a delay the installer is only downloaded.
    if (!answer.delay || *answer.delay == 0) {
        return;
    }
    store.WriteNextCheck(now, *answer.delay);
    StartInstaller(frame, path, folder);
}

}  // namespace zr
