// Image lists (comctl32): equally sized images, each with its mask, that a toolbar draws its
// buttons from.
#pragma once

#include <vector>

#include "platform/Gdi.h"
#include "platform/sim/GdiObject.h"
#include "platform/sim/HandleTable.h"
#include "platform/sim/Picture.h"

namespace zr::sim {

struct ImageList {
    int width = 0;
    int height = 0;
    UINT flags = 0;  // ILC_*
    // Room is made as images come, so the initial size and the growth only shape memory use.
    int initial = 0;
    int grow = 0;
    std::vector<Picture> images;  // masked pixels are Picture::kTransparent
};

class ImageLists {
public:
    // ImageList_Create; null for a size that is not positive.
    HIMAGELIST Create(int width, int height, UINT flags, int initial, int grow);
    ImageList* Find(HIMAGELIST list) const { return m_lists.Find(list); }
    bool Destroy(HIMAGELIST list) { return m_lists.Remove(list) != nullptr; }
    // ImageList_AddMasked: cuts `bitmap` into images of the list's width (as many as fit
    // whole); with ILC_MASK, pixels of `mask` colour become transparent. The index of the
    // first image added; -1 when none fits.
    int AddMasked(HIMAGELIST list, const BitmapObject& bitmap, COLORREF mask);

private:
    HandleTable<ImageList, HIMAGELIST> m_lists{0xE000};
};

}  // namespace zr::sim
