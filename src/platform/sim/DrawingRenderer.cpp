#include "platform/sim/DrawingRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/sim/BitmapPixels.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/TextLayout.h"
#include "platform/sim/WindowTree.h"
#include "platform/sim/WorldTransform.h"

namespace zr::sim {
namespace {

constexpr int kBackgroundColour = 1;  // COLOR_BACKGROUND, the desktop
constexpr int kDarkShadow = 21;       // COLOR_3DDKSHADOW
constexpr int kLight = 22;            // COLOR_3DLIGHT

// The device pixel a logical pixel lands on: where its centre goes.
POINT DevicePixel(const XFORM& transform, int x, int y) {
    if (IsIdentity(transform)) {
        return {x, y};
    }
    const double centreX = x + 0.5;
    const double centreY = y + 0.5;
    return {static_cast<LONG>(
                std::floor(centreX * transform.eM11 + centreY * transform.eM21 + transform.eDx)),
            static_cast<LONG>(
                std::floor(centreX * transform.eM12 + centreY * transform.eM22 + transform.eDy))};
}

bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// Where a window's drawings land in the picture: its client origin, clipped to its client
// area (and its parents').
class Target {
public:
    Target(Picture& picture, POINT origin, RECT clip)
        : m_picture(picture), m_origin(origin), m_clip(clip) {}

    void SetDevice(POINT device, COLORREF colour) {
        const POINT at{device.x + m_origin.x, device.y + m_origin.y};
        if (Contains(m_clip, at)) {
            m_picture.Set(at.x, at.y, colour);
        }
    }
    void SetDevice(int x, int y, COLORREF colour) { SetDevice(POINT{x, y}, colour); }
    COLORREF AtDevice(POINT device) const {
        return m_picture.At(device.x + m_origin.x, device.y + m_origin.y);
    }

private:
    Picture& m_picture;
    POINT m_origin;
    RECT m_clip;
};

RECT Intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

RECT Ordered(const RECT& rect) {
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
            std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// Fills a logical rectangle; with `deviceClip`, only what lands inside it.
void FillLogical(Target& target, const XFORM& transform, const RECT& logical, COLORREF colour,
                 const RECT* deviceClip = nullptr) {
    const RECT rect = Ordered(logical);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const POINT device = DevicePixel(transform, x, y);
            if (deviceClip == nullptr || Contains(*deviceClip, device)) {
                target.SetDevice(device, colour);
            }
        }
    }
}

void RenderBitmap(Target& target, const Drawing& drawing, const BitmapDrawing& copy) {
    for (int y = 0; y < copy.pixels.height(); ++y) {
        for (int x = 0; x < copy.pixels.width(); ++x) {
            const POINT device =
                DevicePixel(drawing.transform, copy.destination.left + x, copy.destination.top + y);
            target.SetDevice(device, ApplyRasterOperation(copy.rop, copy.pixels.At(x, y),
                                                          target.AtDevice(device)));
        }
    }
}

void RenderImage(Target& target, const Drawing& drawing, const ImageDrawing& image) {
    for (int y = 0; y < image.pixels.height(); ++y) {
        for (int x = 0; x < image.pixels.width(); ++x) {
            if (image.pixels.At(x, y) != Picture::kTransparent) {
                target.SetDevice(DevicePixel(drawing.transform, image.at.x + x, image.at.y + y),
                                 image.pixels.At(x, y));
            }
        }
    }
}

// One ring of an edge, `inset` pixels in, on the chosen sides.
void RenderEdgeRing(Target& target, RECT rect, int inset, UINT sides, COLORREF topLeft,
                    COLORREF bottomRight) {
    rect = {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    for (int x = rect.left; x < rect.right; ++x) {
        if (sides & BF_TOP) {
            target.SetDevice(x, rect.top, topLeft);
        }
        if (sides & BF_BOTTOM) {
            target.SetDevice(x, rect.bottom - 1, bottomRight);
        }
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        if (sides & BF_LEFT) {
            target.SetDevice(rect.left, y, topLeft);
        }
        if (sides & BF_RIGHT) {
            target.SetDevice(rect.right - 1, y, bottomRight);
        }
    }
}

void RenderEdge(Desktop& desktop, Target& target, const Drawing& drawing) {
    const auto& edge = *drawing.As<EdgeDrawing>();
    const SystemMetrics& metrics = desktop.metrics();
    const COLORREF light = metrics.Colour(kLight);
    const COLORREF dark = metrics.Colour(kDarkShadow);
    const COLORREF highlight = metrics.Colour(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = metrics.Colour(COLOR_BTNSHADOW);
    if (edge.edge & BDR_RAISEDOUTER) {
        RenderEdgeRing(target, drawing.deviceBounds, 0, edge.sides, light, dark);
    } else if (edge.edge & BDR_SUNKENOUTER) {
        RenderEdgeRing(target, drawing.deviceBounds, 0, edge.sides, shadow, highlight);
    }
    if (edge.edge & BDR_RAISEDINNER) {
        RenderEdgeRing(target, drawing.deviceBounds, 1, edge.sides, highlight, shadow);
    } else if (edge.edge & BDR_SUNKENINNER) {
        RenderEdgeRing(target, drawing.deviceBounds, 1, edge.sides, dark, light);
    }
}

// The rows of a character's block within its line: [top, bottom).
std::pair<int, int> GlyphRows(char character, const TextMetric& metric, int lineTop) {
    const int baseline = lineTop + metric.lineHeight - metric.characterHeight / 5;
    const int ascent = metric.characterHeight * 4 / 5;
    const auto byte = static_cast<unsigned char>(character);
    if (std::islower(byte)) {
        return {baseline - ascent * 3 / 5, baseline};
    }
    if (std::ispunct(byte) && !std::isalnum(byte)) {
        return {baseline - std::max(ascent / 5, 1), baseline};
    }
    return {baseline - ascent, baseline};
}

void RenderText(Target& target, const Drawing& drawing, const TextDrawing& text) {
    const TextMetric metric = MetricOf(text.font);
    // Clipped on the device, as the text rectangle may be turned.
    const RECT clip = DeviceBounds(drawing.transform, text.rect);
    const RECT* deviceClip = (text.format & DT_NOCLIP) != 0 ? nullptr : &clip;
    for (const TextLine& line : text.lines) {
        if (line.visibility == LineVisibility::Hidden) {
            continue;
        }
        if (text.backgroundMode == OPAQUE) {
            FillLogical(target, drawing.transform, line.bounds, text.backgroundColour, deviceClip);
        }
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            if (std::isspace(static_cast<unsigned char>(line.text[i]))) {
                continue;
            }
            const int left = line.bounds.left + static_cast<int>(i) * metric.advance;
            const auto [top, bottom] = GlyphRows(line.text[i], metric, line.bounds.top);
            const RECT glyph{left, top, left + std::max(metric.advance - 1, 1), bottom};
            FillLogical(target, drawing.transform, glyph, text.colour, deviceClip);
        }
    }
}

void RenderDrawings(Desktop& desktop, Target& target, HWND hwnd) {
    for (const Drawing& drawing : desktop.drawings().Of(hwnd)) {
        if (const auto* fill = drawing.As<FillDrawing>()) {
            FillLogical(target, drawing.transform, fill->rect, fill->colour);
        } else if (const auto* copy = drawing.As<BitmapDrawing>()) {
            RenderBitmap(target, drawing, *copy);
        } else if (const auto* image = drawing.As<ImageDrawing>()) {
            RenderImage(target, drawing, *image);
        } else if (drawing.As<EdgeDrawing>() != nullptr) {
            RenderEdge(desktop, target, drawing);
        } else if (const auto* text = drawing.As<TextDrawing>()) {
            RenderText(target, drawing, *text);
        }
    }
}

// The window's drawings, then its visible children bottom to top, each clipped to its own
// client area within `clip`; `origin` is the window's client origin in the picture.
void RenderTree(Desktop& desktop, Picture& picture, HWND hwnd, POINT origin, RECT clip) {
    Target target(picture, origin, clip);
    RenderDrawings(desktop, target, hwnd);
    const WindowTree& tree = desktop.tree();
    const POINT parentOrigin = tree.ClientOrigin(hwnd);
    std::vector<HWND> children = tree.Children(hwnd);
    std::reverse(children.begin(), children.end());
    for (HWND child : children) {
        const Window* window = tree.Find(child);
        if (window == nullptr || !(window->style & WS_VISIBLE)) {
            continue;
        }
        const POINT childOrigin = tree.ClientOrigin(child);
        const POINT at{origin.x + childOrigin.x - parentOrigin.x,
                       origin.y + childOrigin.y - parentOrigin.y};
        const RECT area{at.x, at.y, at.x + (window->client.right - window->client.left),
                        at.y + (window->client.bottom - window->client.top)};
        RenderTree(desktop, picture, child, at, Intersect(area, clip));
    }
}

}  // namespace

Picture RenderWindow(Desktop& desktop, HWND hwnd) {
    const Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return {};
    }
    Picture picture(window->client.right - window->client.left,
                    window->client.bottom - window->client.top,
                    desktop.metrics().Colour(COLOR_WINDOW));
    RenderTree(desktop, picture, hwnd, {0, 0}, {0, 0, picture.width(), picture.height()});
    return picture;
}

Picture RenderDesktop(Desktop& desktop) {
    const RECT screen = desktop.metrics().VirtualScreen();
    Picture picture(screen.right - screen.left, screen.bottom - screen.top,
                    desktop.metrics().Colour(kBackgroundColour));
    const WindowTree& tree = desktop.tree();
    std::vector<HWND> windows = tree.TopLevelWindows();
    std::reverse(windows.begin(), windows.end());
    for (HWND hwnd : windows) {
        if (!tree.IsVisible(hwnd)) {
            continue;
        }
        const RECT frame = tree.ScreenWindowRect(hwnd);
        const RECT client = tree.ScreenClientRect(hwnd);
        const RECT shifted{frame.left - screen.left, frame.top - screen.top,
                           frame.right - screen.left, frame.bottom - screen.top};
        picture.Fill(shifted, desktop.metrics().Colour(COLOR_BTNFACE));
        const RECT area{client.left - screen.left, client.top - screen.top,
                        client.right - screen.left, client.bottom - screen.top};
        picture.Fill(area, desktop.metrics().Colour(COLOR_WINDOW));
        RenderTree(desktop, picture, hwnd, {area.left, area.top}, area);
    }
    return picture;
}

bool WriteWindowPicture(Desktop& desktop, HWND hwnd, const std::string& path) {
    return RenderWindow(desktop, hwnd).WritePpm(path);
}

}  // namespace zr::sim
