// The application object: the one object per process that starts the browser (the start-up
// sequence), holds the state every part of the system shares, and gives the desktop back at the
// end (ExitInstance). Every part reaches it through CASBApp::Current().
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/ApplicationKeyboardHost.h"
#include "app/DocumentMode.h"
#include "common/DiagnosticLog.h"
#include "framework/CWinApp.h"
#include "lockdown/ProcessBlacklistTable.h"
#include "lockdown/ProcessImageLookup.h"
#include "lockdown/TaskbarConcealment.h"

namespace zr {

class CASBView;
class CScriptBridge;

class CASBApp : public CWinApp {
public:
    // The key of the keyed request security code; the assessment server holds the same.
    static constexpr std::string_view kBuiltInHmacKey = "Pq7#vRt2!Lw9xZ^bN4m&Hc8sYd";

    // Makes the external object (the script bridge by default).
    using ExternalFactory = std::function<std::unique_ptr<CScriptBridge>()>;

    // Creates the external object, computes the log's path and writes the start banner. When
    // any of that throws, a box says so and the process ends with exit code 1.
    CASBApp();
    explicit CASBApp(const ExternalFactory& makeExternal);
    ~CASBApp() override;

    // The running application object, or null.
    static CASBApp* Current();

    // The start-up sequence: true enters the message loop, false ends the program (through
    // ExitInstance). The fatal refusals end the process at once with exit code 1.
    BOOL InitInstance() override;
    // The keyboard filter's view of the focus is brought up to date, then the splash window
    // sees each message first.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Each message, then the keyboard filter's view of the focus, which the message may have
    // moved.
    BOOL PumpMessage() override;
    // The focus once more after a burst of messages, then the base's idle work.
    BOOL OnIdle(LONG count) override;
    // Logs the exit and gives back what start-up changed; the exit code.
    int ExitInstance() override;
    // Logs the program's version, then the base's start.
    BOOL InitApplication() override;

    // Appends a line to the diagnostic log; never fails.
    void WriteLog(std::string_view text, LogStamp stamp) const;
    const DiagnosticLog& log() const { return m_log; }

    // The main view's first completed page: shows the main window in front, once.
    void BringMainWindowForward();

    // The About command.
    void OnAppAbout();

    inline static const CRuntimeClass runtimeClass{"CASBApp", &CWinApp::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // --- The shared state, in the order the system's parts know it ------------------------
    ProcessImageLookup processModuleQuery;
    std::string bannerText;  // at most 200 characters, from the launch
    std::unique_ptr<ProcessBlacklistTable> processTable;
    BYTE fastUserSwitchingLeaveAlone = 0;  // the policy was set before the session
    std::unique_ptr<CScriptBridge> external;
    CASBView* mainView = nullptr;  // not owned
    std::string targetUrl;
    LONG errorBackAllowed = 0;
    LONG errorExitAllowed = 0;
    bool keyboardFilterActive = true;
    DWORD securityCodeMode = 0;
    std::string hmacKey;
    std::string ieVersion;
    std::string logPath;
    // Written on the user-interface thread, read by the process watch's ticks.
    std::atomic<BYTE> mainWindowShown{0};
    HWND coverWindow = nullptr;
    bool confirmExit = true;
    TaskbarState taskbars;
    bool fromLaunchFile = false;

protected:
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_COMMAND<&CASBApp::OnAppAbout>(ID_APP_ABOUT),
        ON_COMMAND<&CWinApp::OnFileNew>(ID_FILE_NEW),
        ON_COMMAND<&CWinApp::OnFileOpen>(ID_FILE_OPEN),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWinApp::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    // Start-up steps 8 to 10: the launch, the About box of the "about" form, and the frame,
    // document and view. False ends start-up.
    BOOL LaunchAndCreateFrame(CCommandLineInfo& commandLine);
    // Step 11: the warning that other applications may be closed; true for OK.
    bool ConfirmStartupWarning() const;
    // Steps 13 to 17: the lockdown, up to the start-up process check that may end start-up.
    bool LockDesktop();
    void ShowAboutBox() const;

    // Brings the keyboard filter's view of the focus up to date around a message: always for a
    // key or a click, at most ten times a second for anything else that may move it, and once
    // more when the queue has emptied.
    void KeepKeyboardFocusCurrent(UINT message);

    DiagnosticLog m_log{std::string()};
    DWORD m_focusLookedAt = 0;
    bool m_focusLookPending = false;
    ApplicationKeyboardHost m_keyboardHost{*this};
    // Whether start-up got as far as hiding fast user switching: only then does exit write the
    // policy back, so that a start-up that ended earlier leaves the machine's policy as it was.
    bool m_fastUserSwitchingHidden = false;
    DocumentModeState m_documentMode;  // the control's document mode, set for the session
};

}  // namespace zr
