#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Kernel.h"
#include "platform/Shell.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

constexpr const char* kImagePath = "C:\\Program Files\\Ardentis Zeruru\\zeruru.exe";

class ModuleTest : public ::testing::Test {
protected:
    sim::Desktop desktop;
};

TEST_F(ModuleTest, TheProgramsOwnModuleAndImagePath) {
    const HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    char path[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), std::strlen(kImagePath));
    EXPECT_STREQ(path, kImagePath);
    EXPECT_EQ(GetModuleFileNameA(program, path, sizeof path), std::strlen(kImagePath));

    // Too small a buffer: cut, terminated, the buffer's size answered.
    char small[8];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(small, "C:\\Prog");

    desktop.machine().facts().program.imagePath = "D:\\Portable\\zeruru.exe";
    EXPECT_EQ(std::string(path, GetModuleFileNameA(nullptr, path, sizeof path)),
              "D:\\Portable\\zeruru.exe");
}

TEST_F(ModuleTest, LibrariesAreFoundIgnoringCaseAndCountTheirLoads) {
    EXPECT_EQ(GetModuleHandleA("shdocvw.dll"), nullptr);  // not loaded yet
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    const HMODULE first = LoadLibraryA("shdocvw.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadLibraryA("SHDOCVW"), first);
    EXPECT_EQ(LoadLibraryA("C:\\Windows\\System32\\ShDocVw.DLL"), first);
    EXPECT_EQ(GetModuleHandleA("SHDOCVW.DLL"), first);
    char path[MAX_PATH];
    GetModuleFileNameA(first, path, sizeof path);
    EXPECT_STREQ(path, "C:\\Windows\\System32\\shdocvw.dll");

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetModuleHandleA("shdocvw.dll"), first);  // one load is left
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetModuleHandleA("shdocvw.dll"), nullptr);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // The system's own libraries are in every process from the start.
    EXPECT_NE(GetModuleHandleA("KERNEL32.DLL"), nullptr);
    EXPECT_EQ(LoadLibraryA("nosuch.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(ModuleTest, EntryPointNamesAreExact) {
    const HMODULE library = LoadLibraryA("oleacc.dll");
    EXPECT_NE(GetProcAddress(library, "ObjectFromLresult"), nullptr);
    EXPECT_EQ(GetProcAddress(library, "objectfromlresult"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(1)), nullptr);
    FreeLibrary(library);
    EXPECT_EQ(GetProcAddress(library, "ObjectFromLresult"), nullptr);  // unloaded
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(ModuleTest, ShellLibraryReportsTheEngineVersion) {
    const HMODULE library = LoadLibraryA("shdocvw.dll");
    const auto getVersion =
        FunctionCast<DllGetVersionProc>(GetProcAddress(library, "DllGetVersion"));
    ASSERT_NE(getVersion, nullptr);
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    ASSERT_EQ(getVersion(&info), S_OK);
    EXPECT_EQ(info.dwMajorVersion, 11u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 19041u);

    desktop.machine().facts().engine.shellMajor = 9;
    ASSERT_EQ(getVersion(&info), S_OK);
    EXPECT_EQ(info.dwMajorVersion, 9u);
    info.cbSize = 12;
    EXPECT_EQ(getVersion(&info), E_INVALIDARG);
    FreeLibrary(library);
}

TEST_F(ModuleTest, ObjectFromLresultHandsOutRegisteredObjectsOnce) {
    const HMODULE library = LoadLibraryA("OLEACC.DLL");
    const auto objectFromLresult =
        FunctionCast<ObjectFromLresultProc>(GetProcAddress(library, "ObjectFromLresult"));
    ASSERT_NE(objectFromLresult, nullptr);
    const IID documentInterface = {
        0x626FC520, 0xA41E, 0x11CF, {0xA7, 0x31, 0, 0xA0, 0xC9, 0x08, 0x26, 0x37}};
    int document = 7;
    const LRESULT result =
        desktop.machine().accessibleObjects().Register([&](const IID& iid, void** object) {
            if (!(iid == documentInterface)) {
                return E_NOINTERFACE;
            }
            *object = &document;
            return S_OK;
        });

    void* object = nullptr;
    EXPECT_EQ(objectFromLresult(result + 1, documentInterface, 0, &object), E_FAIL);
    EXPECT_EQ(objectFromLresult(result, documentInterface, 0, &object), S_OK);
    EXPECT_EQ(object, &document);
    EXPECT_EQ(objectFromLresult(result, documentInterface, 0, &object), E_FAIL);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(objectFromLresult(result, documentInterface, 0, nullptr), E_INVALIDARG);
    FreeLibrary(library);
}

}  // namespace
}  // namespace zr
