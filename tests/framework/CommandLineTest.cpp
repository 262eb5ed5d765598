// The command line as the library reads it: Windows' splitting and quoting rules, flags, and
// the file name that the launch is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CCommandLineInfo.h"
#include "framework/CWinApp.h"

namespace zr::test {
namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> parameters;
};

const SplitCase kSplitCases[] = {
    {"", {}},
    {"   \t ", {}},
    {"arsb:url=aHR0cDovL2V4YW0;banner=1", {"arsb:url=aHR0cDovL2V4YW0;banner=1"}},
    {"  one \t two  ", {"one", "two"}},
    {R"("C:\Users\candidate\Exam 1.arsb")", {R"(C:\Users\candidate\Exam 1.arsb)"}},
    {R"(a"b c"d e)", {"ab cd", "e"}},
    {R"("")", {""}},
    {R"("" x)", {"", "x"}},
    // Backslashes are literal unless they come before a double quote.
    {R"(C:\dir\ C:\a\\b)", {R"(C:\dir\)", R"(C:\a\\b)"}},
    // 2n backslashes and a quote: n backslashes, the quote opens or closes.
    {R"("C:\dir\\" next)", {R"(C:\dir\)", "next"}},
    // 2n + 1 backslashes and a quote: n backslashes and a literal quote.
    {R"(say\"hi\" \\\"x)", {R"(say"hi")", R"(\"x)"}},
    // Two double quotes inside a quoted part stand for one; the part stays open.
    {R"("a""b c" d)", {R"(a"b c)", "d"}},
    // An unclosed quote runs to the end.
    {R"("open to the end)", {"open to the end"}},
};

TEST(CommandLineTest, ParametersAreSplitByTheWindowsRules) {
    for (const SplitCase& split : kSplitCases) {
        EXPECT_EQ(AfxSplitCommandLine(split.line), split.parameters) << "line: " << split.line;
    }
}

TEST(CommandLineTest, TheFirstPlainParameterIsTheFileToOpen) {
    CCommandLineInfo info;
    info.ParseParam("C:\\exam.arsb", FALSE, FALSE);
    info.ParseParam("second", FALSE, TRUE);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(info.m_strFileName, "C:\\exam.arsb");
    EXPECT_TRUE(info.m_bShowSplash);
}

TEST(CommandLineTest, TheApplicationReadsItsCommandLineParameterByParameter) {
    CWinApp app;
    app.m_strCmdLine = R"(-Embedding "C:\Users\candidate\Exam 1.arsb" /p)";
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_TRUE(info.m_bRunEmbedded);
    EXPECT_EQ(info.m_strFileName, R"(C:\Users\candidate\Exam 1.arsb)");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrint);

    app.m_strCmdLine.clear();
    CCommandLineInfo empty;
    app.ParseCommandLine(empty);
    EXPECT_EQ(empty.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_TRUE(empty.m_strFileName.empty());
}

TEST(CommandLineTest, FlagsChooseTheCommandAndAreNotFileNames) {
    CCommandLineInfo embedded;
    embedded.ParseParam("embedding", TRUE, TRUE);
    EXPECT_TRUE(embedded.m_bRunEmbedded);
    EXPECT_FALSE(embedded.m_bShowSplash);
    EXPECT_EQ(embedded.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_TRUE(embedded.m_strFileName.empty());

    CCommandLineInfo printTo;
    printTo.ParseParam("pt", TRUE, FALSE);
    printTo.ParseParam("report.txt", FALSE, FALSE);
    printTo.ParseParam("Printer", FALSE, FALSE);
    printTo.ParseParam("Driver", FALSE, TRUE);
    EXPECT_EQ(printTo.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(printTo.m_strFileName, "report.txt");
    EXPECT_EQ(printTo.m_strPrinterName, "Printer");
    EXPECT_EQ(printTo.m_strDriverName, "Driver");

    // An unknown flag changes nothing.
    CCommandLineInfo unknown;
    unknown.ParseParam("verbose", TRUE, TRUE);
    EXPECT_EQ(unknown.m_nShellCommand, CCommandLineInfo::FileNew);
}

}  // namespace
}  // namespace zr::test
