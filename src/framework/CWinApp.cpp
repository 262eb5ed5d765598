#include "framework/CWinApp.h"

#include <algorithm>
#include <climits>

#include "framework/AfxLoadString.h"
#include "framework/AfxState.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CDocTemplate.h"
#include "framework/CWnd.h"
#include "platform/Kernel.h"

namespace zr {
namespace {

// The program file's name without folder and extension.
std::string ModuleBaseName() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length);
    if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

}  // namespace

CWinApp::CWinApp(LPCSTR appName) {
    if (appName != nullptr) {
        m_strAppName = appName;
    }
    CWinApp* expected = nullptr;
    AfxGetModuleState().m_pCurrentWinApp.compare_exchange_strong(expected, this);
}

CWinApp::~CWinApp() {
    m_templates.clear();
    CWinApp* expected = this;
    AfxGetModuleState().m_pCurrentWinApp.compare_exchange_strong(expected, nullptr);
}

int CWinApp::Run() {
    if (m_pMainWnd == nullptr) {
        // Nothing to run for: the loop ends at once.
        PostQuitMessage(0);
    }
    return CWinThread::Run();
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    if (docTemplate != nullptr) {
        m_templates.emplace_back(docTemplate);
    }
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR fileName) {
    if (m_templates.empty()) {
        return nullptr;
    }
    return m_templates.front()->OpenDocumentFile(fileName);
}

BOOL CWinApp::SaveAllModified() {
    for (const auto& docTemplate : m_templates) {
        if (!docTemplate->SaveAllModified()) {
            return FALSE;
        }
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
    for (const auto& docTemplate : m_templates) {
        docTemplate->CloseAllDocuments(endSession);
    }
}

void CWinApp::HideApplication() {
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) {
        m_pMainWnd->ShowWindow(SW_HIDE);
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    const std::vector<std::string> parameters = AfxSplitCommandLine(m_strCmdLine);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& parameter = parameters[i];
        const BOOL last = i + 1 == parameters.size() ? TRUE : FALSE;
        const bool flag = !parameter.empty() && (parameter[0] == '/' || parameter[0] == '-');
        info.ParseParam(flag ? parameter.c_str() + 1 : parameter.c_str(), flag ? TRUE : FALSE,
                        last);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) {
                OnFileNew();
            }
            return m_pMainWnd != nullptr ? TRUE : FALSE;
        case CCommandLineInfo::FileOpen:
            return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr ? TRUE : FALSE;
        case CCommandLineInfo::FileNothing:
            return TRUE;
        default:
            // Printing, DDE and registration are not part of this library.
            return FALSE;
    }
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty()) {
        m_templates.front()->OpenDocumentFile(nullptr);
    }
}

void CWinApp::OnFileOpen() {
    std::string fileName;
    if (DoPromptFileName(fileName)) {
        OpenDocumentFile(fileName.c_str());
    }
}

BOOL CWinApp::DoPromptFileName(std::string& /*fileName*/) {
    return FALSE;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd != nullptr) {
        m_pMainWnd->SendMessage(WM_CLOSE);
    }
}

int CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
    char text[32] = {};
    GetPrivateProfileStringA(section, entry, "", text, sizeof text, m_strProfileName.c_str());
    // As the platform reads a number from a profile: an optional sign, then digits.
    const char* digits = text;
    while (*digits == ' ' || *digits == '\t') {
        ++digits;
    }
    if (*digits == '\0') {
        return defaultValue;
    }
    const bool negative = *digits == '-';
    if (negative || *digits == '+') {
        ++digits;
    }
    long long value = 0;
    for (; *digits >= '0' && *digits <= '9' && value <= INT_MAX; ++digits) {
        value = value * 10 + (*digits - '0');
    }
    value = std::min<long long>(value, INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    return WritePrivateProfileStringA(section, entry, std::to_string(value).c_str(),
                                      m_strProfileName.c_str());
}

CWaitCursor::CWaitCursor() : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() {
    SetCursor(m_previous);
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState().m_pCurrentWinApp.load();
}

std::string AfxGetAppName() {
    if (const CWinApp* app = AfxGetApp(); app != nullptr && !app->m_strAppName.empty()) {
        return app->m_strAppName;
    }
    std::string title;
    if (AfxLoadString(AFX_IDS_APP_TITLE, title)) {
        return title;
    }
    return ModuleBaseName();
}

int AfxWinMain(CWinApp& app, LPCSTR commandLine, int showCommand) {
    app.m_hInstance = GetModuleHandleA(nullptr);
    app.m_strCmdLine = commandLine != nullptr ? commandLine : "";
    app.m_nCmdShow = showCommand;
    if (app.m_strAppName.empty()) {
        app.m_strAppName = AfxGetAppName();
    }
    if (app.m_strProfileName.empty()) {
        app.m_strProfileName = ModuleBaseName() + ".INI";
    }
    if (!app.InitApplication()) {
        return -1;
    }
    if (!app.InitInstance()) {
        if (app.m_pMainWnd != nullptr) {
            app.m_pMainWnd->DestroyWindow();
        }
        return app.ExitInstance();
    }
    return app.Run();
}

}  // namespace zr
