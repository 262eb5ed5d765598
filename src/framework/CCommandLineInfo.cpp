#include "framework/CCommandLineInfo.h"

#include "framework/TextCompare.h"

namespace zr {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
    if (flag) {
        ParseParamFlag(param);
    } else {
        ParseParamNotFlag(param);
    }
    ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(std::string_view flag) {
    if (EqualsIgnoringCase(flag, "pt")) {
        m_nShellCommand = FilePrintTo;
    } else if (EqualsIgnoringCase(flag, "p")) {
        m_nShellCommand = FilePrint;
    } else if (EqualsIgnoringCase(flag, "Register") || EqualsIgnoringCase(flag, "Regserver")) {
        m_nShellCommand = AppRegister;
    } else if (EqualsIgnoringCase(flag, "Unregister") || EqualsIgnoringCase(flag, "Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (EqualsIgnoringCase(flag, "dde")) {
        m_nShellCommand = FileDDE;
    } else if (EqualsIgnoringCase(flag, "Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (EqualsIgnoringCase(flag, "Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const char* param) {
    if (m_strFileName.empty()) {
        m_strFileName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty()) {
        m_strPrinterName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty()) {
        m_strDriverName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strPortName.empty()) {
        m_strPortName = param;
    }
}

void CCommandLineInfo::ParseLast(BOOL last) {
    if (!last) {
        return;
    }
    if (m_nShellCommand == FileNew && !m_strFileName.empty()) {
        m_nShellCommand = FileOpen;
    }
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

std::vector<std::string> AfxSplitCommandLine(std::string_view line) {
    std::vector<std::string> parameters;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::string parameter;
        bool quoted = false;
        while (i < line.size()) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                parameter.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    parameter += '"';  // an escaped quote
                    ++i;
                    continue;
                }
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    parameter += '"';  // "" inside quotes: one quote, still quoted
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            parameter.append(backslashes, '\\');
            if (i >= line.size() || (!quoted && IsBlank(line[i]))) {
                break;
            }
            parameter += line[i];
            ++i;
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

}  // namespace zr
