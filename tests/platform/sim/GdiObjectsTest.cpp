// Drawing objects: selection into device contexts, deletion, and what GetObjectA says of
// bitmaps loaded from the resources and of fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Gdi.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "resources/ResourceIds.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

// The program's own image, which carries the bitmaps.
HINSTANCE Program() {
    return GetModuleHandleA(nullptr);
}
constexpr int kSystemFont = 13;  // SYSTEM_FONT

using GdiObjectsTest = DesktopTest;

HBITMAP LoadSection(UINT id) {
    return static_cast<HBITMAP>(LoadImageA(Program(), MAKEINTRESOURCEA(static_cast<WORD>(id)),
                                           IMAGE_BITMAP, 0, 0,
                                           LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
}

HFONT MakeFont(const char* face, LONG height, LONG weight) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    std::strcpy(font.lfFaceName, face);
    return CreateFontIndirectA(&font);
}

TEST_F(GdiObjectsTest, SelectObjectReturnsThePreviousObjectOfTheSameKind) {
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    // A new memory context holds a 1 x 1 monochrome bitmap, the system font and the white brush.
    const HBITMAP picture = LoadBitmapA(Program(), MAKEINTRESOURCEA(resources::IDB_SPLASH));
    const HGDIOBJ original = SelectObject(memory, picture);
    BITMAP description{};
    ASSERT_EQ(GetObjectA(original, sizeof description, &description),
              static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 1);
    EXPECT_EQ(description.bmBitsPixel, 1);

    const HFONT bold = MakeFont("Arial", -12, FW_BOLD);
    EXPECT_EQ(SelectObject(memory, bold), GetStockObject(kSystemFont));
    const HFONT light = MakeFont("Arial", -12, FW_NORMAL);
    EXPECT_EQ(SelectObject(memory, light), bold);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(memory, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(memory, original), picture);  // bitmaps apart from fonts and brushes

    // A window's context takes no bitmap; a bitmap goes into one memory context at a time.
    EXPECT_EQ(SelectObject(screen, picture), nullptr);
    const HDC other = CreateCompatibleDC(screen);
    SelectObject(memory, picture);
    EXPECT_EQ(SelectObject(other, picture), nullptr);
    SelectObject(memory, original);
    EXPECT_NE(SelectObject(other, picture), nullptr);

    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(screen));  // a window's context goes back with ReleaseDC
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(picture), static_cast<HGDIOBJ>(bold),
                           static_cast<HGDIOBJ>(light), static_cast<HGDIOBJ>(brush)}) {
        EXPECT_TRUE(DeleteObject(object));  // all deselected with their contexts
    }
}

TEST_F(GdiObjectsTest, AnObjectStillSelectedIsNotDeleted) {
    const HDC memory = CreateCompatibleDC(nullptr);
    const HFONT font = MakeFont("Arial", -10, FW_NORMAL);
    const HGDIOBJ previous = SelectObject(memory, font);
    EXPECT_FALSE(DeleteObject(font));
    LOGFONTA described{};
    EXPECT_EQ(GetObjectA(font, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(described.lfHeight, -10);  // still there and still in use

    SelectObject(memory, previous);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectA(font, sizeof described, &described), 0);  // gone: a stale handle
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // Stock objects survive deletion.
    EXPECT_TRUE(DeleteObject(GetStockObject(DEFAULT_GUI_FONT)));
    EXPECT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof described, &described),
              static_cast<int>(sizeof described));
    EXPECT_EQ(std::string(described.lfFaceName), "MS Shell Dlg");
    DeleteDC(memory);
}

TEST_F(GdiObjectsTest, ALoadedSectionDescribesItsRowsAsTheResourceHasThem) {
    const HBITMAP images = LoadSection(resources::IDB_TOOLBAR_IMAGES);
    ASSERT_NE(images, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectA(images, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmWidth, 64);
    EXPECT_EQ(section.dsBm.bmHeight, 16);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(section.dsBm.bmWidthBytes, 192);
    EXPECT_EQ(section.dsBmih.biHeight, 16);  // bottom-up
    EXPECT_EQ(section.dsBmih.biBitCount, 24);
    EXPECT_EQ(section.dsBmih.biSizeImage, 192u * 16u);
    ASSERT_NE(section.dsBm.bmBits, nullptr);
    // The first three bytes are the bottom-left pixel: the mask colour, blue, green, red.
    const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
    EXPECT_EQ(RGB(bits[2], bits[1], bits[0]), RGB(255, 0, 255));

    // A buffer for a BITMAP gets a BITMAP; no buffer asks for the size.
    BITMAP plain{};
    EXPECT_EQ(GetObjectA(images, sizeof plain, &plain), static_cast<int>(sizeof plain));
    EXPECT_EQ(plain.bmBits, section.dsBm.bmBits);
    EXPECT_EQ(GetObjectA(images, 0, nullptr), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(GetObjectA(images, 4, &plain), 0);

    // The disabled images keep their eight bits and their colour table.
    const HBITMAP disabled = LoadSection(resources::IDB_TOOLBAR_DISABLED_IMAGES);
    ASSERT_EQ(GetObjectA(disabled, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmBitsPixel, 8);
    EXPECT_EQ(section.dsBmih.biClrUsed, 256u);
    EXPECT_EQ(section.dsBm.bmWidthBytes, 64);
    EXPECT_TRUE(DeleteObject(images));
    EXPECT_TRUE(DeleteObject(disabled));
}

TEST_F(GdiObjectsTest, LoadingGivesDeviceBitmapsUnlessASectionIsAskedFor) {
    const HBITMAP device = LoadBitmapA(Program(), MAKEINTRESOURCEA(resources::IDR_MAINFRAME));
    BITMAP description{};
    ASSERT_EQ(GetObjectA(device, sizeof(DIBSECTION), &description),
              static_cast<int>(sizeof description));  // not a section: a BITMAP only
    EXPECT_EQ(description.bmWidth, 64);
    EXPECT_EQ(description.bmHeight, 15);
    EXPECT_EQ(description.bmBitsPixel, 32);  // the screen's depth
    EXPECT_EQ(description.bmBits, nullptr);

    const HANDLE stretched = LoadImageA(Program(), "#133", IMAGE_BITMAP, 32, 8, 0);
    ASSERT_EQ(GetObjectA(stretched, sizeof description, &description),
              static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 32);
    EXPECT_EQ(description.bmHeight, 8);

    EXPECT_EQ(LoadImageA(Program(), MAKEINTRESOURCEA(999), IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // Without a module the system's own bitmaps are meant, not the program's; another module
    // has none of the program's.
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(resources::IDB_SPLASH)), nullptr);
    const HMODULE library = GetModuleHandleA("kernel32.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(LoadBitmapA(library, MAKEINTRESOURCEA(resources::IDB_SPLASH)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
    // Cursors and icons through LoadImageA are the ones LoadCursorA and LoadIconA give.
    EXPECT_EQ(LoadImageA(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED),
              LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, 0, 0, LR_SHARED),
              LoadIconA(nullptr, IDI_APPLICATION));
}

TEST_F(GdiObjectsTest, FontsAreDescribedAsCreated) {
    const HFONT font = CreateFontA(-10, 0, 0, 0, FW_NORMAL, 0, 1, 0, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, "Microsoft Sans Serif");
    LOGFONTA described{};
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof described));
    ASSERT_EQ(GetObjectA(font, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(described.lfHeight, -10);
    EXPECT_EQ(described.lfWeight, FW_NORMAL);
    EXPECT_EQ(described.lfUnderline, 1);
    EXPECT_EQ(described.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(std::string(described.lfFaceName), "Microsoft Sans Serif");
    // A face name too long for the record is cut to 31 characters.
    const HFONT longName = CreateFontA(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       "A face name much longer than thirty-two characters");
    GetObjectA(longName, sizeof described, &described);
    EXPECT_EQ(std::string(described.lfFaceName).size(), 31u);
    DeleteObject(font);
    DeleteObject(longName);
}

}  // namespace
}  // namespace zr::test
