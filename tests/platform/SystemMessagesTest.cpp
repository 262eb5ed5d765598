#include <gtest/gtest.h>

#include <string>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

constexpr DWORD kSystemFlags =
    FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;

class SystemMessagesTest : public ::testing::Test {
protected:
    // The system's text for a code, as the hash exception asks for it; nullopt when none.
    std::optional<std::string> SystemText(DWORD code) {
        LPSTR text = nullptr;
        const DWORD length = FormatMessageA(kSystemFlags, nullptr, code, LANG_USER_DEFAULT,
                                            reinterpret_cast<LPSTR>(&text), 0, nullptr);
        if (length == 0) {
            EXPECT_EQ(text, nullptr);
            return std::nullopt;
        }
        std::string copy(text, length);
        EXPECT_EQ(LocalFree(text), nullptr);
        return copy;
    }

    sim::Desktop desktop;
};

TEST_F(SystemMessagesTest, KnownCodesHaveWindowsTextsWithTheirLineEnd) {
    EXPECT_EQ(SystemText(ERROR_ACCESS_DENIED), "Access is denied.\r\n");
    EXPECT_EQ(SystemText(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified.\r\n");
    EXPECT_EQ(SystemText(ERROR_SHARING_VIOLATION),
              "The process cannot access the file because it is being used by another "
              "process.\r\n");
    EXPECT_EQ(SystemText(ERROR_INVALID_PARAMETER), "The parameter is incorrect.\r\n");
    EXPECT_EQ(SystemText(999), "Error performing inpage operation.\r\n");
    EXPECT_EQ(SystemText(NTE_BAD_KEYSET), "Keyset does not exist\r\n");
    // An HRESULT that wraps a Win32 error reads as that error.
    EXPECT_EQ(SystemText(0x80070005), "Access is denied.\r\n");
    EXPECT_EQ(desktop.machine().localMemory().Count(), 0u);
}

TEST_F(SystemMessagesTest, UnknownCodesFailWithMessageNotFound) {
    EXPECT_EQ(SystemText(0x1234), std::nullopt);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    EXPECT_EQ(SystemText(12345678), std::nullopt);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

TEST_F(SystemMessagesTest, InsertsEscapesLanguagesAndCallerBuffers) {
    // A text with inserts needs FORMAT_MESSAGE_IGNORE_INSERTS when no arguments come with it.
    char buffer[256];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_MR_MID_NOT_FOUND, 0, buffer,
                             sizeof buffer, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       ERROR_MR_MID_NOT_FOUND, 0, buffer, sizeof buffer, nullptr);
    EXPECT_NE(std::string(buffer, length).find("0x%1"), std::string::npos);

    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_STRING, "100%% sure%nnext%0 dropped", 0, 0, buffer,
                             sizeof buffer, nullptr),
              15u);
    EXPECT_STREQ(buffer, "100% sure\r\nnext");

    char small[8];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small,
                             sizeof small, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0x0407,
                             buffer, sizeof buffer, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_LANG_NOT_FOUND);
}

TEST_F(SystemMessagesTest, LocalFreeReleasesOnlyWhatWasAllocated) {
    EXPECT_EQ(LocalFree(nullptr), nullptr);
    int notAllocated = 0;
    EXPECT_EQ(LocalFree(&notAllocated), &notAllocated);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    LPSTR text = nullptr;
    FormatMessageA(kSystemFlags, nullptr, 5, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    EXPECT_EQ(desktop.machine().localMemory().Count(), 1u);
    EXPECT_EQ(LocalFree(text), nullptr);
    EXPECT_EQ(LocalFree(text), text);  // not twice
}

}  // namespace
}  // namespace zr
