/*
 * Paints the whole simulated desktop into a cairo context. PaintDesktop fills the virtual screen
 * and then paints top-level windows from the bottom of the list to the top, each with its frame
 * and then its client area. PaintClient recurses through visible children, each clipped to its
 * parent's area. Each window is painted from its recorded drawings, its rendered page PNG, its
 * page outline, or a plain drawing of a button or text control. Taskbars have their own painter,
 * and other programs' windows that draw nothing get a white client with their title. Last, the
 * strip with the moment and label is painted on top in picture coordinates.
 */
#include "pictures/DesktopPainter.h"

#include <algorithm>
#include <cstdio>

#include "engine/Utf.h"
#include "engine/sim/SimEngine.h"
#include "lib/PageOutline.h"
#include "lib/WindowNames.h"
#include "pictures/Canvas.h"
#include "pictures/DrawingPainter.h"
#include "pictures/PagePainter.h"
#include "platform/sim/Activation.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/GdiObject.h"
#include "platform/sim/GdiObjects.h"
#include "platform/sim/Machine.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/Window.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowTree.h"

namespace zr::tools::pictures {
namespace {

// COLORREF byte order: this is red 0x1E, green 0x4A, blue 0x6B.
constexpr COLORREF kDesktopColour = 0x6B4A1E;  // a dark blue
constexpr COLORREF kCaption = 0xB5762A;
constexpr COLORREF kInactiveCaption = 0xA8A8A8;
constexpr COLORREF kCaptionText = 0xFFFFFF;
constexpr COLORREF kTaskbar = 0x2B2B2B;
constexpr COLORREF kTaskbarButton = 0x4A4A4A;
constexpr COLORREF kTaskbarText = 0xF0F0F0;
constexpr COLORREF kStrip = 0x202020;
constexpr COLORREF kStripText = 0x00D7FF;  // amber
constexpr COLORREF kInk = 0x000000;
constexpr double kCaptionSize = 14;
constexpr double kControlTextSize = 13;

std::string ClassOf(const sim::Window& window) {
    return window.windowClass ? window.windowClass->name : "";
}

std::string Utf8(const std::string& ansi) {
    return engine::Windows1252ToUtf8(ansi);
}

// The colour a window's class erases its background with: a brush, or a system colour index
// plus one (dialogs: the face colour); white for none.
COLORREF BackgroundOf(sim::Desktop& desktop, const sim::Window& window) {
    // Class brushes at or below this value are read as a COLOR_ index plus one, as a window class
    // may give its background.
    constexpr std::uintptr_t kLargestColourIndex = 64;
    // Dialogs always use the face colour, whatever brush their class holds.
    if (ClassOf(window) == "#32770") {
        return desktop.metrics().Colour(COLOR_BTNFACE);
    }
    const HBRUSH brush = window.windowClass ? window.windowClass->background : nullptr;
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value != 0 && value <= kLargestColourIndex) {
        // A value of 6 (COLOR_WINDOW + 1) gives the system colour at index 5.
        return desktop.metrics().Colour(static_cast<int>(value - 1));
    }
    // A hollow brush, or one not found, falls through to white.
    if (const sim::BrushObject* object = desktop.gdiObjects().FindBrush(brush);
        object != nullptr && !object->hollow) {
        return object->colour;
    }
    return 0xFFFFFF;
}

// The frame and caption of a top-level window (its non-client area), in screen coordinates.
void PaintFrame(cairo_t* cairo, sim::Desktop& desktop, const sim::Window& window, bool front) {
    sim::WindowTree& tree = desktop.tree();
    const RECT outer = tree.ScreenWindowRect(window.handle);
    const RECT client = tree.ScreenClientRect(window.handle);
    // WS_CAPTION is two style bits, and both must be set for a caption to be painted.
    if ((window.style & WS_CAPTION) == WS_CAPTION) {
        FillRect(cairo, outer, desktop.metrics().Colour(COLOR_BTNFACE));
        OutlineRect(cairo, outer, 0x808080);
        // The caption runs from one pixel inside the frame to one pixel above the client, and is
        // at least one pixel tall. For outer.top 100 and client.top 123 it spans 101 to 122.
        const RECT caption{outer.left + 1, outer.top + 1, outer.right - 1,
                           std::max(client.top - 1, outer.top + 2)};
        FillRect(cairo, caption, front ? kCaption : kInactiveCaption);
        const double height = caption.bottom - caption.top;
        // Captions under 18 pixels tall shrink the text; a 21-pixel caption keeps size 14, centred
        // 3.5 pixels down.
        const double size = std::min(kCaptionSize, height - 4);
        DrawText(cairo, Utf8(window.text), caption.left + 8, caption.top + (height - size) / 2,
                 size, kCaptionText, Weight::Bold, caption.right - caption.left - 50);
        if ((window.style & WS_SYSMENU) != 0) {
            // The multiplication sign stands for the close button and appears only with a system
            // menu.
            DrawText(cairo, "\u00D7", caption.right - 24, caption.top + (height - size) / 2, size,
                     kCaptionText);
        }
    } else if ((window.style & WS_BORDER) != 0 || (window.style & WS_THICKFRAME) != 0) {
        // A window without a caption gets only a dark outline, and only when it has a border.
        OutlineRect(cairo, outer, 0x404040);
    }
}

// A control that draws nothing itself on the simulated desktop (a box's text and buttons).
void PaintPlainControl(cairo_t* cairo, sim::Desktop& desktop, const sim::Window& window,
                       const RECT& area) {
    const std::string className = ClassOf(window);
    if (className == "BUTTON") {
        FillRect(cairo, area, desktop.metrics().Colour(COLOR_BTNFACE));
        OutlineRect(cairo, area, 0x707070);
        // The button's text is centred both ways.
        const double width = TextWidth(cairo, Utf8(window.text), kControlTextSize);
        DrawText(cairo, Utf8(window.text), (area.left + area.right - width) / 2,
                 (area.top + area.bottom - kControlTextSize) / 2, kControlTextSize, kInk);
    } else if (className == "STATIC" || className == "EDIT") {
        // Wrapped at blanks to the control's width.
        const std::string text = Utf8(window.text);
        double y = area.top;
        std::string line;
        std::size_t start = 0;
        // The `<=` lets the final word, after the last blank, be taken. The loop ends when start
        // steps past the end; empty text draws nothing.
        while (start <= text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string word = text.substr(start, end - start);
            const std::string longer = line.empty() ? word : line + " " + word;
            // Words are never split: the first word on a line is always accepted, and a line
            // breaks only when adding the next word would pass the width.
            if (!line.empty() &&
                TextWidth(cairo, longer, kControlTextSize) > area.right - area.left) {
                DrawText(cairo, line, area.left, y, kControlTextSize, kInk);
                // Lines are 17 pixels apart (size 13 plus 4).
                y += kControlTextSize + 4;
                line = word;
            } else {
                line = longer;
            }
            start = end + 1;
        }
        // Only the last line is squeezed to the control's width.
        DrawText(cairo, line, area.left, y, kControlTextSize, kInk, Weight::Normal,
                 area.right - area.left);
    }
}

// The window's client area and its visible children, bottom to top, clipped to `clip`.
void PaintClient(cairo_t* cairo, const ScreenLook& look, HWND hwnd, const RECT& clip) {
    sim::Desktop& desktop = look.desktop;
    sim::WindowTree& tree = desktop.tree();
    const sim::Window* window = tree.Find(hwnd);
    if (window == nullptr || (window->style & WS_VISIBLE) == 0) {
        return;
    }
    const RECT client = tree.ScreenClientRect(hwnd);
    // Recorded drawings are painted in client coordinates, then the translation is undone so the
    // page and the children use screen coordinates.
    cairo_save(cairo);
    cairo_rectangle(cairo, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cairo);
    cairo_translate(cairo, client.left, client.top);
    // Whether any drawing was painted decides later whether the control is drawn plainly.
    const bool drew = PaintDrawings(cairo, desktop, hwnd);
    cairo_restore(cairo);
    cairo_save(cairo);
    cairo_rectangle(cairo, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cairo);
    // A page as its engine rendered it, else as the simulated engine's document reads.
    const auto rendered = look.renderedPages.find(hwnd);
    // The order of preference: the rendered PNG, then the simulated engine's outline, then a plain
    // control only when no drawings were painted. The page goes over the drawings.
    if (rendered == look.renderedPages.end() || !DrawPng(cairo, rendered->second, client)) {
        if (const std::optional<PageOutline> page = OutlineOfControl(look.simEngine, hwnd)) {
            PaintPage(cairo, *page, client);
        } else if (!drew) {
            PaintPlainControl(cairo, desktop, *window, client);
        }
    }
    cairo_restore(cairo);
    std::vector<HWND> children = tree.Children(hwnd);
    // The list is reversed, so its first child is painted last and ends up on top.
    std::reverse(children.begin(), children.end());
    for (const HWND child : children) {
        const RECT area = tree.ScreenWindowRect(child);
        // Each child is clipped to the intersection of its own rectangle and its parent's clip, so
        // nested clips only narrow. Children with an empty intersection are skipped.
        const RECT inside{std::max(area.left, clip.left), std::max(area.top, clip.top),
                          std::min(area.right, clip.right), std::min(area.bottom, clip.bottom)};
        if (inside.left < inside.right && inside.top < inside.bottom) {
            PaintClient(cairo, look, child, inside);
        }
    }
}

// Another program's window, which draws nothing here: its frame, a plain client area and its
// title, so that a person can tell which program it is.
void PaintForeignClient(cairo_t* cairo, sim::Desktop& desktop, const sim::Window& window) {
    const RECT client = desktop.tree().ScreenClientRect(window.handle);
    // White with a grey title, inset 12 pixels.
    FillRect(cairo, client, 0xFFFFFF);
    DrawText(cairo, Utf8(window.text), client.left + 12, client.top + 12, kControlTextSize,
             0x808080, Weight::Normal, client.right - client.left - 24);
}

std::string ClockText(sim::Desktop& desktop) {
    // Unix seconds give UTC time of day: 3725 seconds reads "01:02 UTC".
    const std::int64_t seconds = desktop.clock().NowUnixMs() / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld UTC",
                  static_cast<long long>((seconds / 3600) % 24),
                  static_cast<long long>((seconds / 60) % 60));
    return text;
}

// The taskbar: the start button, a button per visible program window with a caption, the clock.
void PaintTaskbar(cairo_t* cairo, sim::Desktop& desktop, const sim::Window& taskbar) {
    sim::WindowTree& tree = desktop.tree();
    const RECT bar = tree.ScreenWindowRect(taskbar.handle);
    FillRect(cairo, bar, kTaskbar);
    const double height = bar.bottom - bar.top;
    const double top = bar.top + 4;
    double x = bar.left + 6;
    // The lambda moves x on by the button's width plus a 6-pixel gap, so buttons line up left to
    // right.
    const auto button = [&](const std::string& text, double width) {
        FillRect(cairo,
                 {static_cast<LONG>(x), static_cast<LONG>(top), static_cast<LONG>(x + width),
                  static_cast<LONG>(bar.bottom - 4)},
                 kTaskbarButton);
        DrawText(cairo, text, x + 8, bar.top + (height - kControlTextSize) / 2, kControlTextSize,
                 kTaskbarText, Weight::Normal, width - 16);
        x += width + 6;
    };
    // Only the main taskbar gets the Start button and window buttons; the second taskbar shows
    // just the clock.
    if (taskbar.windowClass && taskbar.windowClass->name == sim::ForeignWindows::kTaskbarClass) {
        button("Start", 70);
        for (const HWND hwnd : tree.TopLevelWindows()) {
            const sim::Window* window = tree.Find(hwnd);
            // A window gets a button only when it is visible, has a full caption and a title, and
            // is not a tool window.
            if (window != nullptr && window->handle != taskbar.handle && tree.IsVisible(hwnd) &&
                (window->style & WS_CAPTION) == WS_CAPTION && !window->text.empty() &&
                (window->exStyle & WS_EX_TOOLWINDOW) == 0) {
                button(Utf8(window->text), 180);
            }
        }
    }
    const std::string clock = ClockText(desktop);
    // The clock is right-aligned, 12 pixels from the bar's end.
    DrawText(cairo, clock, bar.right - TextWidth(cairo, clock, kControlTextSize) - 12,
             bar.top + (height - kControlTextSize) / 2, kControlTextSize, kTaskbarText);
}

// A strip along the top: the moment and what the look is of.
void PaintStrip(cairo_t* cairo, const ScreenLook& look, const RECT& screen) {
    char stamp[32];
    // A timeMs of 12345 is written "12.3s", truncated to tenths.
    std::snprintf(stamp, sizeof stamp, "%lld.%01llds", static_cast<long long>(look.timeMs / 1000),
                  static_cast<long long>((look.timeMs % 1000) / 100));
    const std::string text = std::string(stamp) + "  " + look.label;
    const double size = 18;
    const double width = TextWidth(cairo, text, size, Weight::Bold) + 24;
    // The strip is right-aligned 16 pixels from the edge and 12 pixels from the top; it is 32
    // pixels tall.
    const RECT strip{static_cast<LONG>(screen.right - width - 16), screen.top + 12,
                     screen.right - 16, static_cast<LONG>(screen.top + 12 + size + 14)};
    cairo_save(cairo);
    SetColour(cairo, kStrip);
    cairo_rectangle(cairo, strip.left, strip.top, strip.right - strip.left,
                    strip.bottom - strip.top);
    cairo_fill(cairo);
    cairo_restore(cairo);
    DrawText(cairo, text, strip.left + 12, strip.top + 7, size, kStripText, Weight::Bold);
}

}  // namespace

// The virtual screen may start at negative coordinates; PaintDesktop shifts it so the picture
// starts at 0,0.
RECT PictureArea(sim::Desktop& desktop) {
    return desktop.metrics().VirtualScreen();
}

void PaintDesktop(cairo_t* cairo, const ScreenLook& look) {
    sim::Desktop& desktop = look.desktop;
    sim::WindowTree& tree = desktop.tree();
    const RECT screen = PictureArea(desktop);
    cairo_save(cairo);
    cairo_translate(cairo, -screen.left, -screen.top);
    FillRect(cairo, screen, kDesktopColour);
    const DWORD program = desktop.machine().facts().program.processId;
    const HWND front = desktop.activation().Foreground();
    std::vector<HWND> windows = tree.TopLevelWindows();
    // The list is reversed, so its first window is painted last, over the others.
    std::reverse(windows.begin(), windows.end());
    for (const HWND hwnd : windows) {
        const sim::Window* window = tree.Find(hwnd);
        if (window == nullptr || !tree.IsVisible(hwnd)) {
            continue;
        }
        const std::string className = ClassOf(*window);
        // Taskbars get no frame or client painting.
        if (className == sim::ForeignWindows::kTaskbarClass ||
            className == sim::ForeignWindows::kSecondaryTaskbarClass) {
            PaintTaskbar(cairo, desktop, *window);
            continue;
        }
        PaintFrame(cairo, desktop, *window, hwnd == front);
        // The plain foreign look is used only for another process's window that the simulated
        // engine does not host and that has no drawings and no children.
        if (window->processId != program && !look.simEngine.FindBrowser(hwnd) &&
            desktop.drawings().Of(hwnd).empty() && tree.Children(hwnd).empty()) {
            PaintForeignClient(cairo, desktop, *window);
            continue;
        }
        const RECT client = tree.ScreenClientRect(hwnd);
        // The class background is filled first, so drawings and controls paint over it.
        FillRect(cairo, client, BackgroundOf(desktop, *window));
        PaintClient(cairo, look, hwnd, client);
    }
    cairo_restore(cairo);
    // The strip is painted after the shift is undone, in picture coordinates, so it sits on top of
    // every window.
    PaintStrip(cairo, look, {0, 0, screen.right - screen.left, screen.bottom - screen.top});
}

}  // namespace zr::tools::pictures
