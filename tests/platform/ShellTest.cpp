#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/Runtime.h"
#include "platform/Shell.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

class ShellTest : public ::testing::Test {
protected:
    sim::Desktop desktop;
};

TEST_F(ShellTest, ShellExecuteIsRecordedAndCanFail) {
    const char* help = "https://help.ardentis-zeruru.example/secure/help/kbase/_apps/x.html";
    const HINSTANCE result = ShellExecuteA(nullptr, "open", help, nullptr, nullptr, 1);
    EXPECT_GT(reinterpret_cast<ULONG_PTR>(result), 32u);

    desktop.machine().facts().shellExecuteFailure = 31;  // no program for this kind of file
    EXPECT_EQ(
        reinterpret_cast<ULONG_PTR>(ShellExecuteA(nullptr, "open", help, nullptr, nullptr, 1)),
        31u);

    const std::vector<sim::ShellLaunch> launches = desktop.machine().shellLaunches().All();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].operation, "open");
    EXPECT_EQ(launches[0].file, help);
    EXPECT_EQ(launches[0].showCommand, 1);
    EXPECT_TRUE(launches[0].succeeded);
    EXPECT_FALSE(launches[1].succeeded);
    EXPECT_EQ(desktop.journal().EntriesFor("ShellExecuteA").size(), 1u);
}

TEST_F(ShellTest, UserAgentSizeGoesInAndComesOut) {
    const std::string expected =
        "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 10.0; Win64; x64; Trident/7.0)";
    char small[10];
    DWORD size = sizeof small;
    EXPECT_EQ(ObtainUserAgentString(0, small, &size), E_OUTOFMEMORY);
    EXPECT_EQ(size, expected.size() + 1);
    char buffer[1024];
    size = sizeof buffer;
    ASSERT_EQ(ObtainUserAgentString(0, buffer, &size), S_OK);
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(size, expected.size() + 1);
    EXPECT_EQ(ObtainUserAgentString(0, nullptr, &size), E_INVALIDARG);

    desktop.machine().facts().userAgent.reset();
    size = sizeof buffer;
    EXPECT_EQ(ObtainUserAgentString(0, buffer, &size), E_FAIL);
}

TEST_F(ShellTest, ComponentRuntimeCountsPerThread) {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    std::thread other([] { EXPECT_EQ(CoInitialize(nullptr), S_OK); });
    other.join();
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(desktop.machine().comApartments().CountForThisThread(), 0);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
}

TEST_F(ShellTest, ProcessorIdentificationFromTheMachine) {
    int registers[4];
    ReadCpuId(0, registers);
    char vendor[13] = {};
    std::memcpy(vendor, &registers[1], 4);
    std::memcpy(vendor + 4, &registers[3], 4);
    std::memcpy(vendor + 8, &registers[2], 4);
    EXPECT_STREQ(vendor, "GenuineIntel");
    ReadCpuId(1, registers);
    EXPECT_EQ(registers[2] & static_cast<int>(0x80000000u), 0);  // no hypervisor
    ReadCpuId(0x40000000, registers);
    EXPECT_EQ(registers[1], 0);

    sim::CpuFacts& cpu = desktop.machine().facts().cpu;
    cpu.hypervisorPresent = true;
    cpu.hypervisorVendor = "VMwareVMware";
    ReadCpuId(1, registers);
    EXPECT_NE(registers[2] & static_cast<int>(0x80000000u), 0);
    ReadCpuId(0x40000000, registers);
    char hypervisor[13] = {};
    std::memcpy(hypervisor, &registers[1], 12);
    EXPECT_STREQ(hypervisor, "VMwareVMware");

    char brand[49] = {};
    for (std::size_t leaf = 0; leaf < 3; ++leaf) {
        ReadCpuId(static_cast<int>(0x80000002u + leaf), registers);
        std::memcpy(brand + leaf * 16, registers, 16);
    }
    EXPECT_STREQ(brand, "Intel(R) Core(TM) i5-10500 CPU @ 3.10GHz");
}

}  // namespace
}  // namespace zr
