#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::resources {
namespace {

constexpr std::uint32_t kChild = 0x40000000;
constexpr std::uint32_t kVisible = 0x10000000;
constexpr std::uint32_t kTabStop = 0x00010000;
constexpr std::uint32_t kPopup = 0x80000000;
constexpr std::uint32_t kCaption = 0x00C00000;
constexpr std::uint32_t kSystemMenu = 0x00080000;
constexpr std::uint32_t kThickFrame = 0x00040000;
constexpr std::uint32_t kModalFrame = 0x0080;
constexpr std::uint32_t kSetFont = 0x0040;

TEST(DialogTemplates, BlockingApplicationDialogAsTheChecksShowIt) {
    const DialogTemplate* dialog = FindDialog(IDD_BLOCKING_APPLICATION);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IDD_BLOCKING_APPLICATION, 138u);
    EXPECT_EQ(dialog->style & (kPopup | kCaption | kSystemMenu | kModalFrame | kSetFont),
              kPopup | kCaption | kSystemMenu | kModalFrame | kSetFont);
    EXPECT_EQ(dialog->cx, 273);
    EXPECT_EQ(dialog->cy, 78);
    EXPECT_EQ(dialog->fontName, "MS Sans Serif");
    EXPECT_EQ(dialog->fontPoints, 8);
    ASSERT_EQ(dialog->controls.size(), 3u);

    const DialogControl& ok = dialog->controls[0];
    EXPECT_EQ(ok.className, "BUTTON");
    EXPECT_EQ(ok.text, "OK");
    EXPECT_EQ(ok.id, 1);
    EXPECT_EQ(ok.style & 0x0F, 1u);  // the default push button
    EXPECT_EQ((ok.style & (kChild | kVisible | kTabStop)), kChild | kVisible | kTabStop);
    EXPECT_EQ(std::vector<int>({ok.x, ok.y, ok.cx, ok.cy}), std::vector<int>({7, 57, 50, 14}));

    const DialogControl& moreInfo = dialog->controls[1];
    EXPECT_EQ(moreInfo.text, "More Info");
    EXPECT_EQ(moreInfo.id, IDC_MORE_INFO);
    EXPECT_EQ(moreInfo.style & 0x0F, 0u);
    EXPECT_EQ(std::vector<int>({moreInfo.x, moreInfo.y, moreInfo.cx, moreInfo.cy}),
              std::vector<int>({216, 57, 50, 14}));

    const DialogControl& message = dialog->controls[2];
    EXPECT_EQ(message.className, "STATIC");
    EXPECT_EQ(message.id, IDC_BLOCKING_MESSAGE);
    EXPECT_EQ(message.style & 0x0F, 1u);  // centred
    EXPECT_EQ(std::vector<int>({message.x, message.y, message.cx, message.cy}),
              std::vector<int>({7, 7, 259, 51}));
}

TEST(DialogTemplates, PopUpAndFrameTemplatesHaveNoControls) {
    const DialogTemplate* popUp = FindDialog(IDD_POPUP);
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->controls.empty());
    EXPECT_EQ(popUp->caption, "");
    EXPECT_EQ(popUp->style & (kPopup | kCaption | kSystemMenu | kThickFrame),
              kPopup | kCaption | kSystemMenu | kThickFrame);
    EXPECT_EQ(popUp->fontName, "MS Sans Serif");

    const DialogTemplate* frame = FindDialog(IDD_FRAME);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->controls.empty());
    EXPECT_EQ(frame->style & kThickFrame, 0u);  // no sizing border
    EXPECT_EQ(frame->style & 0x00FF, kModalFrame | kSetFont | 0x0004 | 0x0001);
    EXPECT_EQ(frame->fontName, "Arial");
    EXPECT_EQ(frame->fontPoints, 10);

    const DialogTemplate* about = FindDialog(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(std::any_of(about->controls.begin(), about->controls.end(),
                            [](const DialogControl& control) { return control.id == 1; }));
    EXPECT_EQ(FindDialog(137), nullptr);
}

TEST(FrameResources, ToolbarAcceleratorsAndMenuOfTheMainFrame) {
    const Toolbar* toolbar = FindToolbar(IDR_MAINFRAME);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->buttonWidth, 16);
    EXPECT_EQ(toolbar->buttonHeight, 15);
    EXPECT_EQ(std::vector<std::uint16_t>(toolbar->commands.begin(), toolbar->commands.end()),
              (std::vector<std::uint16_t>{32767, 32769, 57607, 57665}));

    const std::optional<std::span<const Accelerator>> accelerators =
        FindAccelerators(IDR_MAINFRAME);
    ASSERT_TRUE(accelerators);
    ASSERT_EQ(accelerators->size(), 2u);
    EXPECT_EQ((*accelerators)[0].flags, 0x01 | 0x10);  // virtual key, Alt
    EXPECT_EQ((*accelerators)[0].key, 0x73);           // F4
    EXPECT_EQ((*accelerators)[0].command, 57665);
    EXPECT_EQ((*accelerators)[1].flags, 0x01);
    EXPECT_EQ((*accelerators)[1].key, 0x74);  // F5
    EXPECT_EQ((*accelerators)[1].command, 32769);

    const std::optional<std::span<const MenuItem>> menu = FindMenu(IDR_MAINFRAME);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 2u);
    EXPECT_TRUE((*menu)[0].popup);
    EXPECT_EQ((*menu)[1].depth, 1);
    EXPECT_EQ((*menu)[1].command, ID_APP_EXIT);

    EXPECT_EQ(FindToolbar(1), nullptr);
    EXPECT_FALSE(FindAccelerators(1));
    EXPECT_FALSE(FindMenu(1));
}

}  // namespace
}  // namespace zr::resources
