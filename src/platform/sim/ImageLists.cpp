#include "platform/sim/ImageLists.h"

#include "platform/sim/BitmapPixels.h"

namespace zr::sim {

HIMAGELIST ImageLists::Create(int width, int height, UINT flags, int initial, int grow) {
    if (width <= 0 || height <= 0 || initial < 0) {
        return nullptr;
    }
    auto list = std::make_unique<ImageList>();
    list->width = width;
    list->height = height;
    list->flags = flags;
    list->grow = grow;
    list->initial = initial;
    return m_lists.Add(std::move(list));
}

int ImageLists::AddMasked(HIMAGELIST handle, const BitmapObject& bitmap, COLORREF mask) {
    ImageList* list = Find(handle);
    if (list == nullptr) {
        return -1;
    }
    const int count = bitmap.width / list->width;
    if (count == 0) {
        return -1;
    }
    const bool masked = (list->flags & ILC_MASK) != 0 && mask != CLR_NONE;
    const int first = static_cast<int>(list->images.size());
    for (int image = 0; image < count; ++image) {
        const int left = image * list->width;
        Picture picture = ToPicture(bitmap, {left, 0, left + list->width, list->height});
        // A bitmap lower than the list leaves the rest of the image empty.
        Picture sized(list->width, list->height, masked ? Picture::kTransparent : RGB(0, 0, 0));
        sized.Draw(picture, 0, 0);
        if (masked) {
            for (int y = 0; y < sized.height(); ++y) {
                for (int x = 0; x < sized.width(); ++x) {
                    if (sized.At(x, y) == mask) {
                        sized.Set(x, y, Picture::kTransparent);
                    }
                }
            }
        }
        list->images.push_back(std::move(sized));
    }
    return first;
}

}  // namespace zr::sim
