#include "platform/sim/BitmapPixels.h"

#include <algorithm>
#include <climits>

namespace zr::sim {
namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
// A limit well above any picture the program carries, so a damaged header cannot ask for
// gigabytes.
constexpr long long kMostPixels = 1LL << 26;

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) |
           (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

bool IsSupportedDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 ||
           bitsPerPixel == 32;
}

// Device-independent rows are padded to four bytes, device-dependent ones to two.
int DibStride(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

int DeviceStride(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 15) / 16) * 2;
}

int SquaredDistance(COLORREF a, COLORREF b) {
    const int red = GetRValue(a) - GetRValue(b);
    const int green = GetGValue(a) - GetGValue(b);
    const int blue = GetBValue(a) - GetBValue(b);
    return red * red + green * green + blue * blue;
}

std::uint8_t NearestIndex(const std::vector<COLORREF>& table, COLORREF colour) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (SquaredDistance(table[i], colour) < SquaredDistance(table[best], colour)) {
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::uint8_t* RowOf(BitmapObject& bitmap, int y) {
    const int row = (bitmap.dibSection && !bitmap.topDown) ? bitmap.height - 1 - y : y;
    return bitmap.bits.data() +
           static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.stride);
}

const std::uint8_t* RowOf(const BitmapObject& bitmap, int y) {
    const int row = (bitmap.dibSection && !bitmap.topDown) ? bitmap.height - 1 - y : y;
    return bitmap.bits.data() +
           static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.stride);
}

bool Inside(const BitmapObject& bitmap, int x, int y) {
    return x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height;
}

BitmapObject EmptyLike(const BitmapObject& source, int width, int height) {
    BitmapObject result;
    result.width = width;
    result.height = height;
    result.bitsPerPixel = source.bitsPerPixel;
    result.dibSection = source.dibSection;
    result.topDown = source.topDown;
    result.colourTable = source.colourTable;
    result.resourceId = source.resourceId;
    result.stride = source.dibSection ? DibStride(width, source.bitsPerPixel)
                                      : DeviceStride(width, source.bitsPerPixel);
    result.bits.assign(static_cast<std::size_t>(result.stride) * static_cast<std::size_t>(height),
                       0);
    return result;
}

}  // namespace

std::optional<BitmapObject> ReadPackedDib(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kInfoHeaderSize) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = Read32(bytes, 0);
    const auto width = static_cast<std::int32_t>(Read32(bytes, 4));
    const auto height = static_cast<std::int32_t>(Read32(bytes, 8));
    const int planes = Read16(bytes, 12);
    const int bitsPerPixel = Read16(bytes, 14);
    const std::uint32_t compression = Read32(bytes, 16);
    const std::uint32_t coloursUsed = Read32(bytes, 32);
    if (headerSize < kInfoHeaderSize || headerSize > bytes.size() || width <= 0 || height == 0 ||
        height == INT_MIN || planes != 1 || !IsSupportedDepth(bitsPerPixel) ||
        compression != kUncompressed) {
        return std::nullopt;
    }
    const int rows = height < 0 ? -height : height;
    if (static_cast<long long>(width) * rows > kMostPixels) {
        return std::nullopt;
    }
    std::size_t colours = coloursUsed;
    if (bitsPerPixel <= 8) {
        const std::size_t most = std::size_t{1} << bitsPerPixel;
        colours = coloursUsed == 0 ? most : coloursUsed;
        if (colours > most) {
            return std::nullopt;
        }
    }
    const std::size_t available = bytes.size() - headerSize;
    if (colours > available / 4) {
        return std::nullopt;
    }
    BitmapObject bitmap;
    bitmap.width = width;
    bitmap.height = rows;
    bitmap.bitsPerPixel = bitsPerPixel;
    bitmap.dibSection = true;
    bitmap.topDown = height < 0;
    bitmap.stride = DibStride(width, bitsPerPixel);
    const std::size_t pixelBytes =
        static_cast<std::size_t>(bitmap.stride) * static_cast<std::size_t>(rows);
    if (pixelBytes > available - colours * 4) {
        return std::nullopt;
    }
    const std::size_t tableOffset = headerSize;
    if (bitsPerPixel <= 8) {
        for (std::size_t i = 0; i < colours; ++i) {
            const std::size_t entry = tableOffset + i * 4;
            bitmap.colourTable.push_back(RGB(bytes[entry + 2], bytes[entry + 1], bytes[entry]));
        }
    }
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(tableOffset + colours * 4);
    bitmap.bits.assign(first, first + static_cast<std::ptrdiff_t>(pixelBytes));
    return bitmap;
}

BitmapObject MakeDeviceBitmap(int width, int height, int bitsPerPixel) {
    BitmapObject bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPerPixel = bitsPerPixel;
    bitmap.stride = DeviceStride(width, bitsPerPixel);
    if (bitsPerPixel == 1) {
        bitmap.colourTable = {RGB(0, 0, 0), RGB(255, 255, 255)};
    }
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.stride) * static_cast<std::size_t>(height),
                       0);
    return bitmap;
}

BitmapObject ToDeviceBitmap(const BitmapObject& source) {
    BitmapObject bitmap = MakeDeviceBitmap(source.width, source.height, 32);
    bitmap.resourceId = source.resourceId;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            SetPixelAt(bitmap, x, y, PixelAt(source, x, y));
        }
    }
    return bitmap;
}

BitmapObject ScaleBitmap(const BitmapObject& source, int width, int height) {
    BitmapObject bitmap = EmptyLike(source, width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetPixelAt(bitmap, x, y,
                       PixelAt(source, x * source.width / width, y * source.height / height));
        }
    }
    return bitmap;
}

COLORREF PixelAt(const BitmapObject& bitmap, int x, int y) {
    if (!Inside(bitmap, x, y)) {
        return RGB(0, 0, 0);
    }
    const std::uint8_t* row = RowOf(bitmap, y);
    const auto column = static_cast<std::size_t>(x);
    std::size_t index = 0;
    switch (bitmap.bitsPerPixel) {
        case 1:
            index = (row[column / 8] >> (7 - column % 8)) & 0x1;
            break;
        case 4:
            index = (row[column / 2] >> (column % 2 == 0 ? 4 : 0)) & 0xF;
            break;
        case 8:
            index = row[column];
            break;
        case 24:
            return RGB(row[column * 3 + 2], row[column * 3 + 1], row[column * 3]);
        case 32:
            return RGB(row[column * 4 + 2], row[column * 4 + 1], row[column * 4]);
        default:
            return RGB(0, 0, 0);
    }
    return index < bitmap.colourTable.size() ? bitmap.colourTable[index] : RGB(0, 0, 0);
}

void SetPixelAt(BitmapObject& bitmap, int x, int y, COLORREF colour) {
    if (!Inside(bitmap, x, y)) {
        return;
    }
    std::uint8_t* row = RowOf(bitmap, y);
    const auto column = static_cast<std::size_t>(x);
    switch (bitmap.bitsPerPixel) {
        case 1: {
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (column % 8));
            if (NearestIndex(bitmap.colourTable, colour) != 0) {
                row[column / 8] |= bit;
            } else {
                row[column / 8] &= static_cast<std::uint8_t>(~bit);
            }
            break;
        }
        case 4: {
            const std::uint8_t index = NearestIndex(bitmap.colourTable, colour);
            std::uint8_t& pair = row[column / 2];
            pair = column % 2 == 0 ? static_cast<std::uint8_t>((pair & 0x0F) | (index << 4))
                                   : static_cast<std::uint8_t>((pair & 0xF0) | index);
            break;
        }
        case 8:
            row[column] = NearestIndex(bitmap.colourTable, colour);
            break;
        case 24:
        case 32: {
            const std::size_t size = bitmap.bitsPerPixel / 8;
            row[column * size] = GetBValue(colour);
            row[column * size + 1] = GetGValue(colour);
            row[column * size + 2] = GetRValue(colour);
            break;
        }
        default:
            break;
    }
}

COLORREF ApplyRasterOperation(DWORD rop, COLORREF source, COLORREF destination) {
    constexpr COLORREF kColourBits = 0x00FFFFFF;
    switch (rop) {
        case 0x00330008:  // NOTSRCCOPY
            return ~source & kColourBits;
        case 0x008800C6:  // SRCAND
            return source & destination;
        case 0x00EE0086:  // SRCPAINT
            return source | destination;
        case 0x00660046:  // SRCINVERT
            return (source ^ destination) & kColourBits;
        case 0x00000042:  // BLACKNESS
            return RGB(0, 0, 0);
        case 0x00FF0062:  // WHITENESS
            return RGB(255, 255, 255);
        default:  // SRCCOPY and the rest
            return source;
    }
}

Picture ToPicture(const BitmapObject& bitmap, const RECT& area) {
    const int left = std::max<int>(area.left, 0);
    const int top = std::max<int>(area.top, 0);
    const int right = std::min<int>(area.right, bitmap.width);
    const int bottom = std::min<int>(area.bottom, bitmap.height);
    Picture picture(std::max(right - left, 0), std::max(bottom - top, 0), RGB(0, 0, 0));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            picture.Set(x - left, y - top, PixelAt(bitmap, x, y));
        }
    }
    return picture;
}

}  // namespace zr::sim
