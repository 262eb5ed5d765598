#include "app/ASBApp.h"

#include <exception>

#include "app/Launch.h"
#include "app/PlatformProbes.h"
#include "app/Splash.h"
#include "bridge/MainFrame.h"
#include "bridge/ScriptBridge.h"
#include "bridge/SecondaryWindows.h"
#include "browser/ASBDoc.h"
#include "browser/ASBView.h"
#include "common/FormatText.h"
#include "common/ProcessWide.h"
#include "common/ResourceString.h"
#include "common/ScreenSize.h"
#include "common/TimeFormat.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CDialog.h"
#include "framework/CException.h"
#include "framework/CFrameWnd.h"
#include "framework/COccManager.h"
#include "framework/CSingleDocTemplate.h"
#include "framework/ComError.h"
#include "lockdown/BlockingAppDialog.h"
#include "lockdown/DesktopConcealment.h"
#include "lockdown/EnvironmentChecks.h"
#include "lockdown/KeyboardFilter.h"
#include "lockdown/PolicySwitch.h"
#include "lockdown/StartupProcessCheck.h"
#include "platform/ProcessExit.h"
#include "platform/Runtime.h"
#include "platform/User.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

// Painting, timers (an engine's pacing among them) and the pointer passing over move no focus.
bool MovesNoFocus(UINT message) {
    return message == WM_PAINT || message == WM_TIMER || message == WM_MOUSEMOVE ||
           message == WM_NCMOUSEMOVE;
}

// Keys and clicks move the focus.
bool IsKeyOrClick(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_LBUTTONDOWN && message <= WM_MOUSELAST) ||
           (message >= WM_NCLBUTTONDOWN && message <= WM_NCLBUTTONDOWN + 8);
}

// Other messages (a page's timer, a loaded document, an engine's own work) look at the focus no
// more often than this: asking an engine for its active element may cost a round trip.
constexpr DWORD kFocusLookPeriodMs = 100;

constexpr UINT kMainFrameResource = 128;
constexpr UINT kAboutDialog = 100;
// OK and Cancel with the exclamation icon, brought to the foreground and kept on top.
constexpr UINT kWarningBoxStyle = MB_OKCANCEL | MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST;
constexpr UINT kExceptionMessageRoom = 1048;
constexpr UINT kFatalExitCode = 1;

std::unique_ptr<CScriptBridge> MakeScriptBridge() {
    return std::make_unique<CScriptBridge>();
}

// A start that cannot go on: a box on the desktop window, then the end of the process.
[[noreturn]] void EndStart(const std::string& text) {
    MessageBoxA(GetDesktopWindow(), text.c_str(), "Error", MB_OK);
    ExitProcess(kFatalExitCode);
}

std::string ExceptionMessage(const CException& exception) {
    char message[kExceptionMessageRoom] = {};
    exception.GetErrorMessage(message, kExceptionMessageRoom);
    return message;
}

}  // namespace

CASBApp::CASBApp() : CASBApp(MakeScriptBridge) {}

CASBApp::CASBApp(const ExternalFactory& makeExternal) {
    try {
        // The pop-up and frame option defaults are taken of the screen the program starts on.
        ProcessWide().secondaryWindows.startScreen = ScreenSize::Current();
        external = makeExternal();
        hmacKey = kBuiltInHmacKey;
        logPath = DiagnosticLog::PathForToday();
        m_log = DiagnosticLog(logPath);
        m_log.WriteStartBanner();
    } catch (const ComError& error) {
        EndStart(FormatText("Failed to start ASB, com error HRESULT %0X, '%s'",
                            static_cast<unsigned>(error.Error()), error.ErrorMessage().c_str()));
    } catch (const std::exception& error) {
        EndStart(FormatText("Failed to start ASB, std::exception '%s'", error.what()));
    } catch (const ProcessExit&) {
        throw;
    } catch (...) {
        EndStart("Failed to start ASB, unknown error");
    }
}

CASBApp::~CASBApp() = default;

CASBApp* CASBApp::Current() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !app->IsKindOf(RUNTIME_CLASS<CASBApp>())) {
        return nullptr;
    }
    return static_cast<CASBApp*>(app);
}

void CASBApp::WriteLog(std::string_view text, LogStamp stamp) const {
    m_log.Write(text, stamp);
}

BOOL CASBApp::InitApplication() {
    WriteLog(FormatText("Version %s", GetFileVersionText().c_str()), LogStamp::UtcTime);
    return CWinApp::InitApplication();
}

BOOL CASBApp::InitInstance() {
    RefuseVirtualMachineOrSandbox();
    processTable = std::make_unique<ProcessBlacklistTable>();
    ProbeEngineVersion(ieVersion);
    WriteLog(FormatText("IE version %s", ieVersion.c_str()), LogStamp::UtcTime);
    OSVERSIONINFOEXA& osVersion = ProcessWide().osVersion;
    ProbeOsVersion(osVersion);
    WriteLog(FormatText("OS version %d.%d", static_cast<int>(osVersion.dwMajorVersion),
                        static_cast<int>(osVersion.dwMinorVersion)),
             LogStamp::UtcTime);
    AfxEnableControlContainer();
    AddDocTemplate(new CSingleDocTemplate(kMainFrameResource, RUNTIME_CLASS<CASBDoc>(),
                                          RUNTIME_CLASS<CMainFrame>(), RUNTIME_CLASS<CASBView>()));
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    targetUrl = commandLine.m_strFileName;
    if (!LaunchAndCreateFrame(commandLine) || !ConfirmStartupWarning()) {
        return FALSE;
    }
    WriteLog(FormatText("User-Agent:  %s",
                        mainView != nullptr ? mainView->m_strDefaultUserAgent.c_str() : ""),
             LogStamp::UtcTime);
    if (!LockDesktop()) {
        return FALSE;
    }
    EnableSplash(1, bannerText);
    try {
        ShowSplash(m_pMainWnd);
        m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
        m_pMainWnd->UpdateWindow();
    } catch (const CException& exception) {
        EndStart(FormatText("Failed to show main window, %s", ExceptionMessage(exception).c_str()));
    }
    try {
        if (mainView != nullptr) {
            mainView->NavigateToStart();
        }
    } catch (const CException& exception) {
        EndStart(FormatText("Failed on first navigation, %s", ExceptionMessage(exception).c_str()));
    }
    return TRUE;
}

BOOL CASBApp::LaunchAndCreateFrame(CCommandLineInfo& commandLine) {
    try {
        if (targetUrl.starts_with("arsb:")) {
            if (!ProtocolLaunch(*this)) {
                return FALSE;
            }
            if (targetUrl.starts_with("about")) {
                ShowAboutBox();
                return FALSE;
            }
        } else if (!FileLaunch(*this)) {
            return FALSE;
        }
        // Before the view makes the control, which reads the mode once per process.
        ApplyDocumentMode(m_documentMode);
        return ProcessShellCommand(commandLine) && m_pMainWnd != nullptr ? TRUE : FALSE;
    } catch (const CException&) {
        return FALSE;
    }
}

void CASBApp::ShowAboutBox() const {
    const std::string text = FormatText(
        "Ardentis Zeruru Browser version %s\r\n\r\nInternet Explorer version %s\r\n\r\n%s",
        GetFileVersionText().c_str(), ieVersion.c_str(), logPath.c_str());
    MessageBoxA(GetDesktopWindow(), text.c_str(), "Ardentis Zeruru Browser", MB_OK);
}

bool CASBApp::ConfirmStartupWarning() const {
    const std::string text = LoadResourceString(resources::IDS_STARTUP_WARNING);
    const std::string caption = LoadResourceString(resources::IDS_APP_TITLE);
    return MessageBoxA(GetDesktopWindow(), text.c_str(), caption.c_str(), kWarningBoxStyle) == IDOK;
}

bool CASBApp::LockDesktop() {
    // Writes to the log why the policy could not be changed or was left as it is.
    HideFastUserSwitching(fastUserSwitchingLeaveAlone, m_log);
    m_fastUserSwitchingHidden = true;
    HideTaskbars(taskbars);
    if (!RunStartupProcessCheck(*processTable, m_log, ShowBlockingAppDialog)) {
        return false;
    }
    InstallKeyboardFilter(m_keyboardHost, m_hInstance);
    ConcealDesktop(m_pMainWnd->m_hWnd, m_hInstance, ProcessWide().hiddenWindows, coverWindow);
    return true;
}

BOOL CASBApp::PreTranslateMessage(MSG* msg) {
    // Every loop offers its messages here, the modal ones too: whatever the messages before
    // this one did to the focus, the keyboard filter sees it.
    if (msg != nullptr) {
        KeepKeyboardFocusCurrent(msg->message);
    }
    if (msg != nullptr && PreTranslateSplashMessage(*msg)) {
        return TRUE;
    }
    return CWinApp::PreTranslateMessage(msg);
}

BOOL CASBApp::PumpMessage() {
    const BOOL more = CWinApp::PumpMessage();
    if (more) {
        KeepKeyboardFocusCurrent(m_msgCur.message);
    }
    return more;
}

void CASBApp::KeepKeyboardFocusCurrent(UINT message) {
    if (MovesNoFocus(message)) {
        return;
    }
    const DWORD now = GetTickCount();
    if (!IsKeyOrClick(message) && now - m_focusLookedAt < kFocusLookPeriodMs) {
        m_focusLookPending = true;  // looked at once the queue is empty
        return;
    }
    m_focusLookPending = false;
    m_focusLookedAt = now;
    RefreshKeyboardFilterFocus();
}

BOOL CASBApp::OnIdle(LONG count) {
    if (count == 0 && m_focusLookPending) {
        m_focusLookPending = false;
        m_focusLookedAt = GetTickCount();
        RefreshKeyboardFilterFocus();
    }
    return CWinApp::OnIdle(count);
}

void CASBApp::OnAppAbout() {
    CDialog about(kAboutDialog);
    about.DoModal();
}

void CASBApp::BringMainWindowForward() {
    if (mainWindowShown.load() != 0 || m_pMainWnd == nullptr) {
        return;
    }
    const HWND main = m_pMainWnd->m_hWnd;
    ShowWindow(main, SW_SHOW);
    SetForegroundWindow(main);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (mainView != nullptr) {
        if (const HWND browser = mainView->BrowserControlWindow()) {
            RedrawWindow(browser, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
    }
    mainWindowShown.store(1);
}

int CASBApp::ExitInstance() {
    WriteLog(FormatText("Exit %s", FormatLocalTime(_time64(nullptr), "%c").c_str()),
             LogStamp::UtcTime);
    // Each step under its own guard: one that throws (a COM error, a standard exception or
    // anything else) is skipped, and the others still give the desktop back.
    bool failed = false;
    const auto guarded = [&failed](const auto& step) {
        try {
            step();
        } catch (const ProcessExit&) {
            throw;
        } catch (...) {
            failed = true;
        }
    };
    // The filter's thread reads the application's state: it goes before anything else.
    guarded([] { StopKeyboardFilter(); });
    guarded([] { DestroySecondaryWindows(); });
    guarded([this] { ShowTaskbars(taskbars); });
    guarded([this] {
        if (m_fastUserSwitchingHidden) {
            RestoreFastUserSwitching(fastUserSwitchingLeaveAlone);
        }
    });
    // Also gives the hidden windows back.
    guarded([] { RemoveKeyboardFilter(); });
    guarded([this] { RestoreDocumentMode(m_documentMode); });
    processTable.reset();
    external.reset();
    int result = 0;
    guarded([&result, this] { result = CWinApp::ExitInstance(); });
    // A failed step ends the program with 0, as a clean one does.
    return failed ? 0 : result;
}

}  // namespace zr
