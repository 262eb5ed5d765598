// The application: the one object that starts the program (InitApplication, InitInstance), runs
// its message loop and ends it (ExitInstance), owns the document templates and carries the
// standard New, Open and Exit commands. It registers itself as the current application while it
// exists (AfxGetApp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/CWinThread.h"

namespace zr {

class CCommandLineInfo;
class CDocTemplate;
class CDocument;

class CWinApp : public CWinThread {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication() { return TRUE; }
    BOOL InitInstance() override { return TRUE; }
    // Ends at once (posting WM_QUIT) when there is no main window to run for.
    int Run() override;

    // The application's message box: owner the main window (or the active one), caption the
    // application's name, the type as given.
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId);

    // --- Documents -----------------------------------------------------------------------------
    // The application keeps the template.
    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const {
        return m_templates;
    }
    virtual CDocument* OpenDocumentFile(LPCSTR fileName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    // Hides the main window (the frame's close does so before the documents are closed).
    void HideApplication();

    // --- The application's profile: section and entry in the INI file m_strProfileName -------
    // The entry's leading whole number, or `defaultValue` when the entry is missing.
    int GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);

    // Reads m_strCmdLine into `info`, parameter by parameter.
    void ParseCommandLine(CCommandLineInfo& info);
    // New or open a document as the command line asks; false when that fails.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    HINSTANCE m_hInstance = nullptr;
    std::string m_strCmdLine;  // the command line after the program's name
    int m_nCmdShow = SW_SHOWNORMAL;
    std::string m_strAppName;  // empty: the string-table title (57344)
    // The profile's file: empty until AfxWinMain names it after the program ("zeruru.INI" for
    // zeruru.exe), kept where the platform keeps INI files named without a folder.
    std::string m_strProfileName;

    inline static const CRuntimeClass runtimeClass{"CWinApp", &CWinThread::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // --- Standard commands -----------------------------------------------------------------------
    // A new document from the first template.
    void OnFileNew();
    // Opens the file the user names (DoPromptFileName).
    void OnFileOpen();
    // Closes the main window (WM_CLOSE), which ends the program.
    void OnAppExit();

protected:
    // Asks the user for a file to open; the seam has no file dialog, so by default nobody is
    // asked and nothing is opened.
    virtual BOOL DoPromptFileName(std::string& fileName);

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_COMMAND<&CWinApp::OnAppExit>(ID_APP_EXIT),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CCmdTarget::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

// The wait cursor for the object's lifetime; the cursor before it comes back at the end.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

// The current application, or null.
CWinApp* AfxGetApp();
// The application's name: its own, else string 57344, else the program file's name.
std::string AfxGetAppName();
// The library's start: InitApplication, InitInstance (when it fails, any main window is
// destroyed and ExitInstance still runs), then the message loop. Returns the exit code.
int AfxWinMain(CWinApp& app, LPCSTR commandLine, int showCommand);

}  // namespace zr
