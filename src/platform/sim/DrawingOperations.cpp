#include "platform/sim/DrawingOperations.h"

#include <algorithm>
#include <optional>

#include "platform/sim/BitmapPixels.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/DeviceContexts.h"
#include "platform/sim/DrawingRenderer.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/GdiObjects.h"
#include "platform/sim/ImageLists.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/WindowTree.h"
#include "platform/sim/WorldTransform.h"

namespace zr::sim {
namespace {

constexpr XFORM kIdentity{1, 0, 0, 1, 0, 0};
// System colour brushes are passed as the colour's index plus one.
constexpr std::uintptr_t kLastSystemColourBrush = 31;

template <typename Kind>
Drawing MakeDrawing(const DeviceContext& context, Kind what, const RECT& logical) {
    Drawing drawing{std::move(what)};
    drawing.graphicsMode = context.graphicsMode;
    if (context.graphicsMode == GM_ADVANCED) {
        drawing.transform = context.transform;
    }
    drawing.deviceBounds = DeviceBounds(drawing.transform, logical);
    return drawing;
}

void Record(Desktop& desktop, const DeviceContext& context, Drawing drawing) {
    if (context.kind == ContextKind::Memory) {
        desktop.drawings().RecordOnBitmap(context.bitmap, std::move(drawing));
    } else {
        desktop.drawings().Record(context.window, std::move(drawing));
    }
}

// The colour a brush paints; nothing for the hollow brush or what is not a brush.
std::optional<COLORREF> BrushColour(Desktop& desktop, HBRUSH brush) {
    if (const BrushObject* object = desktop.gdiObjects().FindBrush(brush)) {
        return object->hollow ? std::nullopt : std::optional<COLORREF>(object->colour);
    }
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= kLastSystemColourBrush) {
        return desktop.metrics().Colour(static_cast<int>(value - 1));
    }
    return std::nullopt;
}

bool IsBrush(Desktop& desktop, HBRUSH brush) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    return desktop.gdiObjects().FindBrush(brush) != nullptr ||
           (value >= 1 && value <= kLastSystemColourBrush);
}

BitmapObject* TargetBitmap(Desktop& desktop, const DeviceContext& context) {
    return context.kind == ContextKind::Memory ? desktop.gdiObjects().FindBitmap(context.bitmap)
                                               : nullptr;
}

// What a context shows in `area`: its bitmap's pixels, or the window's rendered picture.
Picture SourcePixels(Desktop& desktop, const DeviceContext& source, const RECT& area) {
    if (source.kind == ContextKind::Memory) {
        const BitmapObject* bitmap = desktop.gdiObjects().FindBitmap(source.bitmap);
        return bitmap != nullptr ? ToPicture(*bitmap, area) : Picture{};
    }
    const Picture shown = RenderWindow(desktop, source.window);
    Picture part(std::min<int>(area.right, shown.width()) - std::max<int>(area.left, 0),
                 std::min<int>(area.bottom, shown.height()) - std::max<int>(area.top, 0), 0);
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            part.Set(x, y,
                     shown.At(x + std::max<int>(area.left, 0), y + std::max<int>(area.top, 0)));
        }
    }
    return part;
}

// Clipping happens on the device, where a rectangle turned by the world transform (whose
// logical corners may then come in any order) is upright again.
LineVisibility VisibilityOf(const XFORM& transform, RECT line, const RECT& clipRect) {
    if (line.left == line.right) {
        line.right = line.left + 1;  // an empty line: where it would start decides
    }
    const RECT shown = DeviceBounds(transform, line);
    const RECT clip = DeviceBounds(transform, clipRect);
    if (shown.left >= clip.right || shown.right <= clip.left || shown.top >= clip.bottom ||
        shown.bottom <= clip.top) {
        return LineVisibility::Hidden;
    }
    const bool inside = shown.left >= clip.left && shown.right <= clip.right &&
                        shown.top >= clip.top && shown.bottom <= clip.bottom;
    return inside ? LineVisibility::Whole : LineVisibility::Clipped;
}

}  // namespace

bool FillArea(Desktop& desktop, HDC dc, const RECT& rect, HBRUSH brush) {
    const DeviceContext* context = desktop.deviceContexts().Find(dc);
    if (context == nullptr || !IsBrush(desktop, brush)) {
        return false;
    }
    const std::optional<COLORREF> colour = BrushColour(desktop, brush);
    if (!colour) {
        return true;  // the hollow brush paints nothing
    }
    if (BitmapObject* bitmap = TargetBitmap(desktop, *context)) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                SetPixelAt(*bitmap, x, y, *colour);
            }
        }
        return true;
    }
    Record(desktop, *context, MakeDrawing(*context, FillDrawing{rect, *colour}, rect));
    return true;
}

bool EraseBackground(Desktop& desktop, HWND hwnd, HDC dc, HBRUSH brush) {
    const Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return false;
    }
    const RECT client{0, 0, window->client.right - window->client.left,
                      window->client.bottom - window->client.top};
    return FillArea(desktop, dc, client, brush);
}

HBRUSH FaceBrush() {
    return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
}

bool CopyBits(Desktop& desktop, HDC destination, const RECT& area, HDC source, POINT sourceOrigin,
              DWORD rop) {
    const DeviceContext* target = desktop.deviceContexts().Find(destination);
    const DeviceContext* from = desktop.deviceContexts().Find(source);
    if (target == nullptr || from == nullptr) {
        return false;
    }
    const RECT sourceArea{sourceOrigin.x, sourceOrigin.y, sourceOrigin.x + (area.right - area.left),
                          sourceOrigin.y + (area.bottom - area.top)};
    Picture pixels = SourcePixels(desktop, *from, sourceArea);
    if (BitmapObject* bitmap = TargetBitmap(desktop, *target)) {
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const int column = area.left + x;
                const int row = area.top + y;
                SetPixelAt(
                    *bitmap, column, row,
                    ApplyRasterOperation(rop, pixels.At(x, y), PixelAt(*bitmap, column, row)));
            }
        }
        return true;
    }
    const bool fromBitmap = from->kind == ContextKind::Memory;
    const BitmapObject* sourceBitmap =
        fromBitmap ? desktop.gdiObjects().FindBitmap(from->bitmap) : nullptr;
    BitmapDrawing copy{area,
                       sourceOrigin,
                       fromBitmap ? static_cast<HBITMAP>(from->bitmap) : nullptr,
                       sourceBitmap != nullptr ? sourceBitmap->resourceId : 0,
                       rop,
                       std::move(pixels)};
    Record(desktop, *target, MakeDrawing(*target, std::move(copy), area));
    return true;
}

bool DrawEdges(Desktop& desktop, HDC dc, const RECT& rect, UINT edge, UINT sides) {
    const DeviceContext* context = desktop.deviceContexts().Find(dc);
    if (context == nullptr) {
        return false;
    }
    Record(desktop, *context, MakeDrawing(*context, EdgeDrawing{rect, edge, sides}, rect));
    return true;
}

bool DrawListImage(Desktop& desktop, HDC dc, HIMAGELIST list, int index, POINT at) {
    const DeviceContext* context = desktop.deviceContexts().Find(dc);
    const ImageList* images = desktop.imageLists().Find(list);
    if (context == nullptr || images == nullptr || index < 0 ||
        index >= static_cast<int>(images->images.size())) {
        return false;
    }
    const Picture& image = images->images[static_cast<std::size_t>(index)];
    if (BitmapObject* bitmap = TargetBitmap(desktop, *context)) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.At(x, y) != Picture::kTransparent) {
                    SetPixelAt(*bitmap, at.x + x, at.y + y, image.At(x, y));
                }
            }
        }
        return true;
    }
    const RECT area{at.x, at.y, at.x + image.width(), at.y + image.height()};
    Record(desktop, *context, MakeDrawing(*context, ImageDrawing{list, index, at, image}, area));
    return true;
}

int DrawTextIn(Desktop& desktop, HDC dc, std::string_view text, RECT& rect, UINT format) {
    const DeviceContext* context = desktop.deviceContexts().Find(dc);
    if (context == nullptr) {
        return 0;
    }
    const TextMetric metric = MetricOfContext(desktop, *context);
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    if (text.empty()) {
        if (format & DT_CALCRECT) {
            rect.right = rect.left;
            rect.bottom = singleLine ? rect.top + metric.lineHeight : rect.top;
        }
        return metric.lineHeight;
    }
    const TextLayout layout = LayOutText(text, rect, format, metric);
    if (format & DT_CALCRECT) {
        rect.right = rect.left + layout.width;
        rect.bottom = rect.top + layout.height;
        return layout.height;
    }
    const FontObject* font = desktop.gdiObjects().FindFont(context->font);
    TextDrawing drawing{std::string(text),
                        rect,
                        format,
                        font != nullptr ? font->logFont : LOGFONTA{},
                        context->textColour,
                        context->backgroundColour,
                        context->backgroundMode,
                        {}};
    const bool clipped = (format & DT_NOCLIP) == 0;
    const XFORM transform = context->graphicsMode == GM_ADVANCED ? context->transform : kIdentity;
    RECT bounds = rect;  // unclipped text may reach past it
    for (const LaidOutLine& line : layout.lines) {
        drawing.lines.push_back(
            {line.text, line.bounds,
             clipped ? VisibilityOf(transform, line.bounds, rect) : LineVisibility::Whole});
        if (!clipped) {
            bounds.left = std::min(bounds.left, line.bounds.left);
            bounds.top = std::min(bounds.top, line.bounds.top);
            bounds.right = std::max(bounds.right, line.bounds.right);
            bounds.bottom = std::max(bounds.bottom, line.bounds.bottom);
        }
    }
    Record(desktop, *context, MakeDrawing(*context, std::move(drawing), bounds));
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) {
        return layout.lines.front().bounds.bottom - rect.top;
    }
    return layout.height;
}

TextMetric MetricOfContext(Desktop& desktop, const DeviceContext& context) {
    const FontObject* font = desktop.gdiObjects().FindFont(context.font);
    return MetricOf(font != nullptr ? font->logFont : LOGFONTA{});
}

}  // namespace zr::sim
