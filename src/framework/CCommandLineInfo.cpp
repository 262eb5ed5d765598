#include "framework/CCommandLineInfo.h"

#include <cctype>

namespace zr {
namespace {

bool SameFlag(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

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
    if (SameFlag(flag, "pt")) {
        m_nShellCommand = FilePrintTo;
    } else if (SameFlag(flag, "p")) {
        m_nShellCommand = FilePrint;
    } else if (SameFlag(flag, "Register") || SameFlag(flag, "Regserver")) {
        m_nShellCommand = AppRegister;
    } else if (SameFlag(flag, "Unregister") || SameFlag(flag, "Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (SameFlag(flag, "dde")) {
        m_nShellCommand = FileDDE;
    } else if (SameFlag(flag, "Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (SameFlag(flag, "Automation")) {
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
