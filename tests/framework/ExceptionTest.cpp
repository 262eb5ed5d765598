// The class library's exceptions: thrown by value, caught by reference apart from standard
// exceptions, with their messages copied into a caller's buffer and reported in the
// application's message box.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "FrameworkTest.h"
#include "framework/CException.h"
#include "framework/CWinApp.h"

namespace zr::test {
namespace {

using ExceptionTest = FrameworkTest;

// Which clause of the system's catch order (library, standard, anything) takes the exception.
template <class Throw>
const char* CaughtBy(Throw&& throwIt) {
    try {
        throwIt();
    } catch (CException&) {
        return "library";
    } catch (std::exception&) {
        return "standard";
    } catch (...) {
        return "anything";
    }
    return "nothing";
}

TEST_F(ExceptionTest, LibraryExceptionsAndStandardOnesMeetTheirOwnClauses) {
    EXPECT_STREQ(CaughtBy([] { AfxThrowMemoryException(); }), "library");
    EXPECT_STREQ(CaughtBy([] { AfxThrowOleException(E_FAIL); }), "library");
    EXPECT_STREQ(CaughtBy([] { AfxThrowFileException(CFileException::accessDenied); }), "library");
    EXPECT_STREQ(CaughtBy([] { throw std::runtime_error("x"); }), "standard");
    EXPECT_STREQ(CaughtBy([] { throw 42; }), "anything");
}

TEST_F(ExceptionTest, AnExceptionCaughtByTheBaseKeepsItsKindAndData) {
    try {
        AfxThrowOleException(MakeHResult(0x80AB1234u));
    } catch (CException& e) {
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS<COleException>()));
        EXPECT_FALSE(e.IsKindOf(RUNTIME_CLASS<CFileException>()));
        EXPECT_EQ(static_cast<COleException&>(e).m_sc, MakeHResult(0x80AB1234u));
    }
}

TEST_F(ExceptionTest, TheMessageIsCutToTheBufferAndAlwaysTerminated) {
    const CMemoryException memory;
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(memory.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Out o");

    char untouched[4] = {'a', 'b', 'c', '\0'};
    EXPECT_TRUE(memory.GetErrorMessage(untouched, 0));
    EXPECT_STREQ(untouched, "abc");

    // The base exception carries no message: false, and an empty text.
    const CException plain;
    char empty[8] = "garbage";
    UINT helpContext = 99;
    EXPECT_FALSE(plain.GetErrorMessage(empty, sizeof empty, &helpContext));
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(helpContext, 0u);
}

TEST_F(ExceptionTest, FileExceptionsNameTheFileAndTheirCause) {
    char buffer[128];
    CFileException(CFileException::fileNotFound, 2, "C:\\exam\\launch.arsb")
        .GetErrorMessage(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "C:\\exam\\launch.arsb was not found.");
    CFileException(CFileException::sharingViolation).GetErrorMessage(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "A sharing violation occurred while accessing an unnamed file.");

    EXPECT_EQ(CFileException::OsErrorToException(ERROR_FILE_NOT_FOUND),
              CFileException::fileNotFound);
    EXPECT_EQ(CFileException::OsErrorToException(ERROR_ACCESS_DENIED),
              CFileException::accessDenied);
    EXPECT_EQ(CFileException::OsErrorToException(ERROR_TIMEOUT), CFileException::genericException);
}

TEST_F(ExceptionTest, ACodeTheSystemCannotNameIsShownInHexadecimal) {
    char buffer[128];
    COleException(MakeHResult(0x80AB1234u)).GetErrorMessage(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "An unexpected error occurred (0x80AB1234).");
}

TEST_F(ExceptionTest, ReportingShowsTheMessageUnderTheApplicationsName) {
    CWinApp app("Report Test");
    ExpectBox("An unsupported operation was attempted.");
    CNotSupportedException().ReportError(MB_ICONEXCLAMATION);
    // A user exception has been reported already: nothing is shown.
    EXPECT_EQ(CUserException().ReportError(), 0);

    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Report Test");
    EXPECT_EQ(boxes[0].style, MB_ICONEXCLAMATION);
    EXPECT_TRUE(desktop().Failures().empty());
}

}  // namespace
}  // namespace zr::test
