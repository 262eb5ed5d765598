#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::resources {
namespace {

TEST(StringTable, HoldsEveryTextTheProgramShowsOrSends) {
    struct Expected {
        std::uint32_t id;
        std::string_view text;
    };
    // Blanks at the end and the line breaks are part of the texts: headers are built by
    // appending to them and prompts are split at the line break.
    constexpr Expected kTexts[] = {
        {IDS_USER_AGENT_HEADER, "User-Agent: "},
        {IDS_VERSION_PREFIX, "Ardentis Zeruru version "},
        {IDS_USER_AGENT_PREFIX, "Ardentis Zeruru version ASWindows/"},
        {ID_NAVIGATE_BACK, "Navigate to the previous page\nBack"},
        {ID_NAVIGATE_HOME, "Navigate to the home page\nHome"},
        {ID_NAVIGATE_REFRESH, "Refresh the contents of the current page\nRefresh"},
        {IDS_APP_TITLE, "Ardentis Zeruru"},
        {ID_FILE_PRINT, "Print the active document\nPrint"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {IDS_CONFIRM_EXIT,
         "Ardentis Zeruru will now close. To confirm this, press Yes. If you wish to continue "
         "participating in this assessment, press No."},
        {IDS_PRODUCT_REGISTRY_KEY, "Software\\Ardentis Computing\\Ardentis Zeruru"},
        {IDS_INSTALLER_FILE_NAME, "asbupgrade.exe"},
        {IDS_DOWNLOADING, "Downloading: "},
        {IDS_FORM_CONTENT_TYPE_HEADER, "Content-Type: application/x-www-form-urlencoded"},
        {IDS_HELP_SERVER_ADDRESS, "https://help.ardentis-zeruru.example/secure/help/kbase/_apps/"},
        {IDS_UPGRADE_OFFER,
         "An update to Ardentis Zeruru player is available. The size of the update is %ldKb. "
         "Press OK to download and install."},
        {IDS_INSTALLER_COMMAND_LINE, " /z\"UPGRADE\""},
        {IDS_ENGINE_VERSION_HEADER, "MSIE-Version: "},
        {IDS_REQUEST_TIME_HEADER, "Request-Time: "},
        {IDS_SECURITY_CODE_HEADER, "ASB-SecurityCode: "},
        {IDS_UPGRADE_CHECK_DATE, "Upgrade Check Date"},
        {IDS_UPGRADE_URL, "Upgrade Url"},
        {IDS_UPGRADE_CAPTION, "Ardentis Zeruru Upgrade"},
        {IDS_CANCEL, "Cancel"},
        {IDS_STARTUP_WARNING,
         "Part of Ardentis Zeruru's security processes may close applications to prevent them "
         "from interfering with the security mechanisms. As a precaution, please save your work "
         "and close all other applications apart from your web browser."},
        {IDS_BLOCKING_APPLICATION,
         "Ardentis Zeruru is unable to start because %s is running.\nPlease close %s before "
         "starting Ardentis Zeruru.\nIf you want more information on closing %s please press "
         "'More Info'."},
        {IDS_UPGRADE_LANGUAGE, "en"},
        {IDS_ERROR_CAPTION, "Error"},
        {IDS_VIRTUAL_MACHINE_REFUSED, "Cannot be run from within a Virtual Machine"},
        {IDS_LINK_NOT_AVAILABLE, "This link is not available from Ardentis Zeruru"},
        {IDS_LAUNCH_REFUSED,
         "This assessment cannot be started: its launch link or launch file is not valid."},
    };
    for (const Expected& expected : kTexts) {
        EXPECT_EQ(FindString(expected.id), expected.text) << expected.id;
    }
    EXPECT_EQ(FindString(IDS_INSTALLER_COMMAND_LINE)->size(), 12u);
    EXPECT_EQ(IDS_HELP_SERVER_ADDRESS, 59400u);
    EXPECT_EQ(IDS_CONFIRM_EXIT, 59393u);
}

TEST(StringTable, RefusesUnknownIdentifiers) {
    EXPECT_FALSE(FindString(0).has_value());
    EXPECT_FALSE(FindString(1002).has_value());
    EXPECT_FALSE(FindString(0xFFFFFFFF).has_value());
}

TEST(FileVersion, MatchesTheVersionFile) {
    const char* sourceDir = std::getenv("ZR_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr);
    std::ifstream file(std::string(sourceDir) + "/VERSION");
    std::string text;
    std::getline(file, text);
    const FileVersion version = GetFileVersion();
    char expected[64];
    std::snprintf(expected, sizeof expected, "%u.%u.%u.%u", version.major, version.minor,
                  version.build, version.revision);
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace zr::resources
