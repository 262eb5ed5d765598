// The Windows build compiles the .rc script that the generator writes beside the embedded
// tables; both must say the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::resources {
namespace {

// Reads one quoted .rc string at `pos`, undoing the script's escapes.
std::string ReadRcString(const std::string& line, std::size_t& pos) {
    std::string text;
    ++pos;  // the opening quote
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"') {
            if (pos < line.size() && line[pos] == '"') {
                text += '"';
                ++pos;
                continue;
            }
            break;
        }
        if (c == '\\' && pos < line.size()) {
            const char escaped = line[pos++];
            text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
            continue;
        }
        text += c;
    }
    return text;
}

std::vector<std::string> ScriptLines() {
    std::ifstream file(ZR_GENERATED_RC);
    EXPECT_TRUE(file.good()) << ZR_GENERATED_RC;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(ResourceScript, StringTableMatchesTheEmbeddedOne) {
    const std::vector<std::string> lines = ScriptLines();
    auto line = std::find(lines.begin(), lines.end(), "STRINGTABLE");
    ASSERT_NE(line, lines.end());
    std::size_t count = 0;
    for (line += 2; line != lines.end() && *line != "END"; ++line) {
        std::istringstream fields(*line);
        std::uint32_t id = 0;
        fields >> id;
        std::size_t quote = line->find('"');
        ASSERT_NE(quote, std::string::npos) << *line;
        EXPECT_EQ(FindString(id), ReadRcString(*line, quote)) << *line;
        ++count;
    }
    EXPECT_GE(count, 37u);
}

TEST(ResourceScript, DialogsMatchTheEmbeddedTemplates) {
    const std::vector<std::string> lines = ScriptLines();
    std::size_t dialogs = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::istringstream header(lines[i]);
        std::uint32_t id = 0;
        std::string keyword;
        if (!(header >> id >> keyword) || keyword != "DIALOGEX") {
            continue;
        }
        ++dialogs;
        const DialogTemplate* dialog = FindDialog(id);
        ASSERT_NE(dialog, nullptr) << id;
        std::uint32_t style = 0;
        std::sscanf(lines[i + 1].c_str(), "STYLE 0x%X", &style);
        EXPECT_EQ(style, dialog->style) << id;
        std::size_t quote = lines[i + 2].find('"');
        EXPECT_EQ(ReadRcString(lines[i + 2], quote), dialog->caption) << id;
        std::size_t control = 0;
        for (std::size_t j = i + 5; j < lines.size() && lines[j] != "END"; ++j, ++control) {
            ASSERT_LT(control, dialog->controls.size()) << id;
            const DialogControl& expected = dialog->controls[control];
            std::size_t pos = lines[j].find('"');
            EXPECT_EQ(ReadRcString(lines[j], pos), expected.text);
            int controlId = 0;
            char className[32] = {};
            unsigned controlStyle = 0;
            int x = 0;
            int y = 0;
            int cx = 0;
            int cy = 0;
            ASSERT_EQ(
                std::sscanf(lines[j].c_str() + pos, ", %d, \"%31[^\"]\", 0x%X, %d, %d, %d, %d",
                            &controlId, className, &controlStyle, &x, &y, &cx, &cy),
                7)
                << lines[j];
            EXPECT_EQ(static_cast<std::uint16_t>(controlId), expected.id);
            EXPECT_EQ(className, expected.className);
            EXPECT_EQ(controlStyle, expected.style);
            EXPECT_EQ(std::vector<int>({x, y, cx, cy}),
                      std::vector<int>({expected.x, expected.y, expected.cx, expected.cy}));
        }
        EXPECT_EQ(control, dialog->controls.size()) << id;
    }
    EXPECT_EQ(dialogs, 4u);
}

TEST(ResourceScript, ToolbarAndAcceleratorsMatch) {
    const std::vector<std::string> lines = ScriptLines();
    auto toolbar = std::find(lines.begin(), lines.end(), "128 TOOLBAR 16, 15");
    ASSERT_NE(toolbar, lines.end());
    const Toolbar* embedded = FindToolbar(IDR_MAINFRAME);
    for (std::size_t button = 0; button < embedded->commands.size(); ++button) {
        EXPECT_EQ(*(toolbar + 2 + static_cast<std::ptrdiff_t>(button)),
                  "    BUTTON " + std::to_string(embedded->commands[button]));
    }
    auto accelerators = std::find(lines.begin(), lines.end(), "128 ACCELERATORS");
    ASSERT_NE(accelerators, lines.end());
    EXPECT_EQ(*(accelerators + 2), "    0x73, 57665, VIRTKEY, ALT");
    EXPECT_EQ(*(accelerators + 3), "    0x74, 32769, VIRTKEY");
}

}  // namespace
}  // namespace zr::resources
