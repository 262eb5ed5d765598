#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Desktop.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

class StringResourcesTest : public ::testing::Test {
protected:
    sim::Desktop desktop;
};

TEST_F(StringResourcesTest, LoadsEntriesAndCutsThemToTheBuffer) {
    char buffer[256];
    EXPECT_EQ(LoadStringA(nullptr, resources::IDS_ERROR_CAPTION, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Error");
    const HINSTANCE program = GetModuleHandleA(nullptr);
    EXPECT_EQ(LoadStringA(program, resources::IDS_USER_AGENT_HEADER, buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "User-Agent: ");  // the trailing blank belongs to the text

    char small[8];
    EXPECT_EQ(LoadStringA(program, resources::IDS_APP_TITLE, small, sizeof small), 7);
    EXPECT_STREQ(small, "Ardenti");
    EXPECT_EQ(LoadStringA(program, resources::IDS_APP_TITLE, small, 1), 0);
    EXPECT_STREQ(small, "");
}

TEST_F(StringResourcesTest, AbsentEntriesReportResourceNameNotFound) {
    char buffer[32] = "stale";
    SetLastError(0);
    EXPECT_EQ(LoadStringA(nullptr, 1002, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadStringA(GetModuleHandleA("kernel32.dll"), resources::IDS_ERROR_CAPTION, buffer,
                          sizeof buffer),
              0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
}

}  // namespace
}  // namespace zr
