// The desktop's drawing objects behind their handles: the stock objects, bitmaps loaded from
// the program's resources, created fonts and brushes.
#pragma once

#include <cstdint>
#include <map>

#include "platform/sim/GdiObject.h"
#include "platform/sim/HandleTable.h"

namespace zr::sim {

class GdiObjects {
public:
    GdiObjects();

    HGDIOBJ Add(GdiObject object);
    GdiObject* Find(HGDIOBJ handle) const { return m_objects.Find(handle); }
    BitmapObject* FindBitmap(HGDIOBJ handle) const;
    const FontObject* FindFont(HGDIOBJ handle) const;
    const BrushObject* FindBrush(HGDIOBJ handle) const;

    // GetStockObject; null for an index the desktop does not have.
    HGDIOBJ Stock(int index) const;
    // The 1 x 1 monochrome bitmap a new memory device context starts with.
    HGDIOBJ DefaultBitmap() const { return m_defaultBitmap; }
    // The font a new device context starts with (SYSTEM_FONT).
    HGDIOBJ DefaultFont() const { return Stock(kSystemFont); }

    // The bitmap resource `id` as a device-independent section (`dibSection`) or a
    // device-dependent bitmap, stretched to width x height unless they are 0. Null with
    // `error` set when the program has no such bitmap.
    HBITMAP LoadResourceBitmap(std::uint32_t id, bool dibSection, int width, int height,
                               DWORD& error);

    // DeleteObject: refuses an unknown handle and an object still selected into a device
    // context (as documented for Windows); a stock object stays and the call succeeds.
    bool Delete(HGDIOBJ handle, DWORD& error);
    // Live objects the program made (not stock): a test can look for leaks.
    std::size_t CreatedCount() const;

    static constexpr int kSystemFont = 13;  // SYSTEM_FONT

private:
    HandleTable<GdiObject, HGDIOBJ> m_objects{0xC000};
    std::map<int, HGDIOBJ> m_stock;
    HGDIOBJ m_defaultBitmap = nullptr;
};

}  // namespace zr::sim
