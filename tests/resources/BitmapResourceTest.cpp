#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::resources {
namespace {

// A bitmap resource read back: header fields, colour table and rows as stored (bottom-up).
struct StoredBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bitsPerPixel = 0;
    std::uint32_t colours = 0;
    std::span<const std::uint8_t> table;
    std::span<const std::uint8_t> rows;

    int Stride() const { return ((width * bitsPerPixel + 31) / 32) * 4; }
    // The colour (0xRRGGBB) of a pixel, y from the top.
    std::uint32_t Pixel(int x, int y) const {
        const auto row = rows.subspan(static_cast<std::size_t>(height - 1 - y) *
                                      static_cast<std::size_t>(Stride()));
        std::size_t index = 0;
        switch (bitsPerPixel) {
            case 4:
                index = (row[static_cast<std::size_t>(x / 2)] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
                break;
            case 8:
                index = row[static_cast<std::size_t>(x)];
                break;
            default: {
                const auto at = static_cast<std::size_t>(x * bitsPerPixel / 8);
                return (std::uint32_t{row[at + 2]} << 16) | (std::uint32_t{row[at + 1]} << 8) |
                       row[at];
            }
        }
        const auto entry = table.subspan(index * 4);
        return (std::uint32_t{entry[2]} << 16) | (std::uint32_t{entry[1]} << 8) | entry[0];
    }
};

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

StoredBitmap Load(std::uint32_t id) {
    const auto bytes = FindBitmap(id);
    EXPECT_TRUE(bytes.has_value()) << "bitmap " << id;
    if (!bytes) {
        return {};
    }
    StoredBitmap bitmap;
    EXPECT_EQ(Read32(*bytes, 0), 40u);  // BITMAPINFOHEADER
    bitmap.width = static_cast<std::int32_t>(Read32(*bytes, 4));
    bitmap.height = static_cast<std::int32_t>(Read32(*bytes, 8));
    bitmap.bitsPerPixel = (*bytes)[14];
    EXPECT_EQ(Read32(*bytes, 16), 0u);  // uncompressed
    bitmap.colours = Read32(*bytes, 32);
    const std::size_t tableSize = std::size_t{bitmap.colours} * 4;
    bitmap.table = bytes->subspan(40, tableSize);
    bitmap.rows = bytes->subspan(40 + tableSize);
    EXPECT_EQ(bitmap.rows.size(), static_cast<std::size_t>(bitmap.Stride() * bitmap.height));
    return bitmap;
}

TEST(BitmapResources, HaveTheSizesAndDepthsTheProgramExpects) {
    struct Expected {
        std::uint32_t id;
        int width, height, bitsPerPixel;
    };
    for (const Expected& expected :
         {Expected{IDR_MAINFRAME, 64, 15, 4}, Expected{IDB_TOOLBAR_IMAGES, 64, 16, 24},
          Expected{IDB_TOOLBAR_DISABLED_IMAGES, 64, 16, 8}, Expected{IDB_SPLASH, 481, 363, 32}}) {
        const StoredBitmap bitmap = Load(expected.id);
        EXPECT_EQ(bitmap.width, expected.width) << expected.id;
        EXPECT_EQ(bitmap.height, expected.height) << expected.id;  // positive: bottom-up
        EXPECT_EQ(bitmap.bitsPerPixel, expected.bitsPerPixel) << expected.id;
    }
    EXPECT_FALSE(FindBitmap(999).has_value());
}

// The toolbar takes its mask colour from the first three bytes of the pixel data, read as
// blue, green, red: for both image bitmaps they must name the background.
TEST(BitmapResources, ToolbarImagesNameTheirMaskColourInTheirFirstThreeBytes) {
    for (const std::uint32_t id : {IDB_TOOLBAR_IMAGES, IDB_TOOLBAR_DISABLED_IMAGES}) {
        const StoredBitmap bitmap = Load(id);
        const std::uint32_t read = (std::uint32_t{bitmap.rows[2]} << 16) |
                                   (std::uint32_t{bitmap.rows[1]} << 8) | bitmap.rows[0];
        const std::uint32_t background = bitmap.Pixel(0, bitmap.height - 1);
        EXPECT_EQ(read, background) << id;
        // Each 16-pixel image has both background and picture in it.
        for (int image = 0; image < 4; ++image) {
            int masked = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = image * 16; x < image * 16 + 16; ++x) {
                    masked += bitmap.Pixel(x, y) == background ? 1 : 0;
                }
            }
            EXPECT_GT(masked, 16) << id << " image " << image;
            EXPECT_LT(masked, 256 - 32) << id << " image " << image;
        }
    }
}

TEST(BitmapResources, TheDisabledImagesAreGreysAndTheToolbarsOwnImagesFitSixteenColours) {
    const StoredBitmap disabled = Load(IDB_TOOLBAR_DISABLED_IMAGES);
    for (int y = 0; y < disabled.height; ++y) {
        for (int x = 0; x < disabled.width; ++x) {
            const std::uint32_t colour = disabled.Pixel(x, y);
            EXPECT_EQ(colour & 0xFF, (colour >> 8) & 0xFF);
            EXPECT_EQ(colour & 0xFF, colour >> 16);
        }
    }
    const StoredBitmap own = Load(IDR_MAINFRAME);
    EXPECT_LE(own.colours, 16u);
    // Its background is the button face the toolbar control shows through.
    EXPECT_EQ(own.Pixel(0, 14), 0xC0C0C0u);
    EXPECT_EQ(own.Pixel(63, 0), 0xC0C0C0u);
}

TEST(BitmapResources, TheSplashLeavesTheBannerRectanglePlain) {
    const StoredBitmap splash = Load(IDB_SPLASH);
    std::set<std::uint32_t> inside;
    for (int y = 223; y < 322; ++y) {
        for (int x = 13; x < 263; ++x) {
            inside.insert(splash.Pixel(x, y));
        }
    }
    EXPECT_EQ(inside.size(), 1u);
    // ... while the picture around it is not one colour.
    std::set<std::uint32_t> outside;
    for (int y = 0; y < splash.height; y += 7) {
        outside.insert(splash.Pixel(300, y));
    }
    EXPECT_GT(outside.size(), 3u);
}

}  // namespace
}  // namespace zr::resources
