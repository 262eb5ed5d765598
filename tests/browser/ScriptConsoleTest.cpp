// The console script pages get, and the script-error line.
#include <gtest/gtest.h>

#include "browser/ScriptConsole.h"

namespace zr {
namespace {

TEST(ScriptConsoleTest, TheConsoleScriptIsTheFixedText) {
    EXPECT_EQ(kConsoleScript.size(), 288u);
    EXPECT_EQ(kConsoleScript,
              "window.console = { log: function(str){window.external.SB_WriteLog('log: ' + "
              "str);}, info: function(str){window.external.SB_WriteLog('info: ' + str);}, warn: "
              "function(str){window.external.SB_WriteLog('warn: ' + str);}, error: "
              "function(str){window.external.SB_WriteLog('error: ' + str);} };");
    EXPECT_EQ(kConsoleScriptLanguage, "javascript");
}

TEST(ScriptConsoleTest, AScriptErrorLineNamesMessageAddressAndLine) {
    EXPECT_EQ(ScriptErrorLine({"'x' is undefined", "http://exam.test/a.htm", 12, S_OK}),
              "error: 'x' is undefined, http://exam.test/a.htm line 12");
    // Nothing could be read: still a line, with the empty values.
    EXPECT_EQ(ScriptErrorLine(ReadScriptError(nullptr)), "error: ,  line 0");
}

}  // namespace
}  // namespace zr
