#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::resources {
namespace {

TEST(StringTable, FindsKnownEntriesAndRefusesUnknownOnes) {
    EXPECT_EQ(FindString(IDS_APP_TITLE), "Ardentis Zeruru");
    EXPECT_EQ(FindString(IDS_ERROR_CAPTION), "Error");
    EXPECT_FALSE(FindString(1).has_value());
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
