#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "resources/Resources.h"

namespace zr {
namespace {

constexpr const char* kImagePath = "C:\\Program Files\\Ardentis Zeruru\\zeruru.exe";

class VersionTest : public ::testing::Test {
protected:
    sim::Desktop desktop;
};

TEST_F(VersionTest, ExtendedAndBasicOperatingSystemRecords) {
    OSVERSIONINFOEXA extended{};
    extended.dwOSVersionInfoSize = sizeof extended;
    ASSERT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended)));
    EXPECT_EQ(extended.dwMajorVersion, 10u);
    EXPECT_EQ(extended.dwMinorVersion, 0u);
    EXPECT_EQ(extended.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(extended.wProductType, 1);  // a workstation

    // An older system knows only the basic record: the program must ask again with 148 bytes.
    desktop.machine().facts().osVersion = {
        5, 0, 2195, VER_PLATFORM_WIN32_NT, "Service Pack 4", 4, 0, 0, 1, true};
    extended = {};
    extended.dwOSVersionInfoSize = sizeof extended;
    EXPECT_FALSE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(extended.dwMajorVersion, 0u);
    OSVERSIONINFOA basic{};
    basic.dwOSVersionInfoSize = sizeof basic;
    ASSERT_TRUE(GetVersionExA(&basic));
    EXPECT_EQ(basic.dwMajorVersion, 5u);
    EXPECT_EQ(basic.dwBuildNumber, 2195u);
    EXPECT_STREQ(basic.szCSDVersion, "Service Pack 4");

    basic.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&basic));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(VersionTest, ProgramFileCarriesTheProgramsVersion) {
    DWORD handle = 99;
    const DWORD size = GetFileVersionInfoSizeA(kImagePath, &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(kImagePath, 0, size, block.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    const resources::FileVersion version = resources::GetFileVersion();
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), version.major);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), version.minor);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), version.build);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), version.revision);

    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    DWORD translation = 0;
    std::memcpy(&translation, value, sizeof translation);
    EXPECT_EQ(translation, MAKELONG(0x0409, 1200));
    ASSERT_TRUE(
        VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\fileversion", &value, &length));
    const std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) +
                             "." + std::to_string(version.build) + "." +
                             std::to_string(version.revision);
    EXPECT_EQ(static_cast<const char*>(value), text);
    EXPECT_EQ(length, text.size() + 1);
    EXPECT_FALSE(
        VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\Nothing", &value, &length));
    EXPECT_FALSE(
        VerQueryValueA(block.data(), "\\StringFileInfo\\040704b0\\FileVersion", &value, &length));

    // The same file under another spelling of its path.
    EXPECT_EQ(GetFileVersionInfoSizeA("c:/program files/ardentis zeruru/ZERURU.EXE", nullptr),
              size);
    EXPECT_EQ(GetFileVersionInfoA(kImagePath, 0, size - 1, block.data()), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(VersionTest, FilesWithoutVersionResources) {
    desktop.machine().facts().program.hasVersionResource = false;
    EXPECT_EQ(GetFileVersionInfoSizeA(kImagePath, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    std::vector<BYTE> block(512);
    EXPECT_FALSE(GetFileVersionInfoA(kImagePath, 0, 512, block.data()));

    desktop.machine().files().WriteContent("C:\\Users\\candidate\\notes.txt", "x");
    EXPECT_EQ(GetFileVersionInfoSizeA("C:\\Users\\candidate\\notes.txt", nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(GetFileVersionInfoSizeA("C:\\Users\\candidate\\gone.exe", nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace zr
