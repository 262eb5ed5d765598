#include "platform/sim/DeviceContexts.h"

#include "platform/sim/GdiObjects.h"

namespace zr::sim {

HDC DeviceContexts::Create(ContextKind kind, HWND window) {
    auto context = std::make_unique<DeviceContext>();
    context->kind = kind;
    context->window = window;
    const HDC dc = m_contexts.Add(std::move(context));
    Select(dc, m_objects.DefaultFont());
    Select(dc, m_objects.Stock(WHITE_BRUSH));
    if (kind == ContextKind::Memory) {
        Select(dc, m_objects.DefaultBitmap());
    }
    return dc;
}

bool DeviceContexts::Release(HDC dc) {
    const std::unique_ptr<DeviceContext> context = m_contexts.Remove(dc);
    if (!context) {
        return false;
    }
    for (HGDIOBJ selected : {context->bitmap, context->font, context->brush}) {
        if (GdiObject* object = m_objects.Find(selected)) {
            --object->selections;
        }
    }
    return true;
}

HGDIOBJ DeviceContexts::Select(HDC dc, HGDIOBJ handle) {
    DeviceContext* context = Find(dc);
    GdiObject* object = m_objects.Find(handle);
    if (context == nullptr || object == nullptr) {
        return nullptr;
    }
    HGDIOBJ* slot = nullptr;
    if (object->Bitmap() != nullptr) {
        // The stock 1 x 1 bitmap starts every memory context, so it is shared.
        if (context->kind != ContextKind::Memory ||
            (object->selections > 0 && !object->stock && context->bitmap != handle)) {
            return nullptr;
        }
        slot = &context->bitmap;
    } else if (object->Font() != nullptr) {
        slot = &context->font;
    } else {
        slot = &context->brush;
    }
    const HGDIOBJ previous = *slot;
    if (previous == handle) {
        return previous;
    }
    if (GdiObject* old = m_objects.Find(previous)) {
        --old->selections;
    }
    ++object->selections;
    *slot = handle;
    return previous;
}

void DeviceContexts::ForgetWindow(HWND hwnd) {
    for (HDC dc : m_contexts.Handles()) {
        if (Find(dc)->window == hwnd) {
            Release(dc);
        }
    }
}

}  // namespace zr::sim
