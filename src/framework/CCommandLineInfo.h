// The program's command line as the library reads it: parameters split by the Windows rules
// (blanks separate, double quotes group, backslashes escape quotes), flags beginning with "/"
// or "-", and the first other parameter taken as the file to open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/CObject.h"
#include "platform/Types.h"

namespace zr {

class CCommandLineInfo : public CObject {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1,
    };

    // One parameter: `param` without its "/" or "-" when `flag`; `last` for the last one.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    ShellCommand m_nShellCommand = FileNew;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;

protected:
    void ParseParamFlag(std::string_view flag);
    void ParseParamNotFlag(const char* param);
    void ParseLast(BOOL last);
};

// Splits a command line (the part after the program's name) into its parameters the way the
// C runtime does on Windows: blanks and tabs separate parameters outside double quotes; a
// double quote opens or closes a quoted part; two double quotes inside a quoted part stand for
// one; 2n backslashes before a double quote give n backslashes (and the quote acts), 2n + 1
// give n backslashes and a literal quote; other backslashes are literal.
std::vector<std::string> AfxSplitCommandLine(std::string_view commandLine);

}  // namespace zr
