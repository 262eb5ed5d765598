#include "platform/sim/GdiObjects.h"

#include <cstring>

#include "platform/sim/BitmapPixels.h"
#include "resources/Resources.h"

namespace zr::sim {
namespace {

struct StockBrush {
    int index;
    COLORREF colour;
    bool hollow;
};

constexpr StockBrush kStockBrushes[] = {
    {WHITE_BRUSH, RGB(255, 255, 255), false}, {1, RGB(192, 192, 192), false},
    {2, RGB(128, 128, 128), false},           {3, RGB(64, 64, 64), false},
    {BLACK_BRUSH, RGB(0, 0, 0), false},       {NULL_BRUSH, RGB(0, 0, 0), true},
};

struct StockFont {
    int index;
    LONG height;
    LONG width;
    LONG weight;
    BYTE charSet;
    const char* face;
};

// The fonts as GetObjectA describes them on a 96-dot-per-inch desktop.
constexpr StockFont kStockFonts[] = {
    {10, 12, 8, FW_NORMAL, 255, "Terminal"},                // OEM_FIXED_FONT
    {11, 12, 9, FW_NORMAL, ANSI_CHARSET, "Courier"},        // ANSI_FIXED_FONT
    {12, 12, 9, FW_NORMAL, ANSI_CHARSET, "MS Sans Serif"},  // ANSI_VAR_FONT
    {GdiObjects::kSystemFont, 16, 7, FW_BOLD, ANSI_CHARSET, "System"},
    {14, 16, 7, FW_BOLD, ANSI_CHARSET, "System"},      // DEVICE_DEFAULT_FONT
    {16, 15, 8, FW_NORMAL, ANSI_CHARSET, "Fixedsys"},  // SYSTEM_FIXED_FONT
    {DEFAULT_GUI_FONT, -11, 0, FW_NORMAL, ANSI_CHARSET, "MS Shell Dlg"},
};

}  // namespace

GdiObjects::GdiObjects() {
    for (const StockBrush& brush : kStockBrushes) {
        GdiObject object{BrushObject{brush.colour, brush.hollow}};
        object.stock = true;
        m_stock[brush.index] = Add(std::move(object));
    }
    for (const StockFont& font : kStockFonts) {
        FontObject created;
        created.logFont.lfHeight = font.height;
        created.logFont.lfWidth = font.width;
        created.logFont.lfWeight = font.weight;
        created.logFont.lfCharSet = font.charSet;
        std::strncpy(created.logFont.lfFaceName, font.face, LF_FACESIZE - 1);
        GdiObject object{created};
        object.stock = true;
        m_stock[font.index] = Add(std::move(object));
    }
    GdiObject monochrome{MakeDeviceBitmap(1, 1, 1)};
    monochrome.stock = true;
    m_defaultBitmap = Add(std::move(monochrome));
}

HGDIOBJ GdiObjects::Add(GdiObject object) {
    return m_objects.Add(std::make_unique<GdiObject>(std::move(object)));
}

BitmapObject* GdiObjects::FindBitmap(HGDIOBJ handle) const {
    GdiObject* object = Find(handle);
    return object != nullptr ? object->Bitmap() : nullptr;
}

const FontObject* GdiObjects::FindFont(HGDIOBJ handle) const {
    const GdiObject* object = Find(handle);
    return object != nullptr ? object->Font() : nullptr;
}

const BrushObject* GdiObjects::FindBrush(HGDIOBJ handle) const {
    const GdiObject* object = Find(handle);
    return object != nullptr ? object->Brush() : nullptr;
}

HGDIOBJ GdiObjects::Stock(int index) const {
    const auto found = m_stock.find(index);
    return found != m_stock.end() ? found->second : nullptr;
}

HBITMAP GdiObjects::LoadResourceBitmap(std::uint32_t id, bool dibSection, int width, int height,
                                       DWORD& error) {
    const auto bytes = resources::FindBitmap(id);
    if (!bytes) {
        error = ERROR_RESOURCE_NAME_NOT_FOUND;
        return nullptr;
    }
    std::optional<BitmapObject> bitmap = ReadPackedDib(*bytes);
    if (!bitmap) {
        error = ERROR_INVALID_DATA;
        return nullptr;
    }
    bitmap->resourceId = id;
    if ((width != 0 && width != bitmap->width) || (height != 0 && height != bitmap->height)) {
        *bitmap = ScaleBitmap(*bitmap, width != 0 ? width : bitmap->width,
                              height != 0 ? height : bitmap->height);
    }
    if (!dibSection) {
        *bitmap = ToDeviceBitmap(*bitmap);
    }
    return static_cast<HBITMAP>(Add(GdiObject{std::move(*bitmap)}));
}

bool GdiObjects::Delete(HGDIOBJ handle, DWORD& error) {
    GdiObject* object = Find(handle);
    if (object == nullptr) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    if (object->stock) {
        return true;
    }
    if (object->selections > 0) {
        error = ERROR_SUCCESS;  // refused without an error code, as gdi32 does
        return false;
    }
    m_objects.Remove(handle);
    return true;
}

std::size_t GdiObjects::CreatedCount() const {
    std::size_t count = 0;
    for (HGDIOBJ handle : m_objects.Handles()) {
        if (!Find(handle)->stock) {
            ++count;
        }
    }
    return count;
}

}  // namespace zr::sim
