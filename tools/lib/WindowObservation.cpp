/*
 * Writes what the program's visible windows show at one moment as lines of text.
 * DescribeProgramWindows walks the top-level windows belonging to the program's process and names
 * each through the shared WindowNames, which also records that name for later. It then adds lines
 * built from the desktop's recorded drawings and toolbar state: drawn text for the window and its
 * visible descendants, owner-drawn buttons with their edges, and toolbar buttons. It reads no
 * pixels. The lines and the window list are returned together, stamped with the virtual clock's
 * time.
 */
#include "lib/WindowObservation.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/sim/DrawingRecord.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/Machine.h"
#include "platform/sim/Toolbars.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/Window.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"
#include "resources/Resources.h"

namespace zr::tools {
namespace {

std::string ClassName(const sim::Window& window) {
    // "#32769" is the Windows desktop window's class, used when the window has no class.
    return window.windowClass ? window.windowClass->name : "#32769";
}

std::string ColourText(COLORREF colour) {
    char text[16];
    // A COLORREF keeps red in its low byte, so 0x0000FF is written "#FF0000".
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF),
                  static_cast<unsigned>((colour >> 16) & 0xFF));
    return text;
}

// " turned 1.570795" for text drawn under a turning world transform (radians, positive from
// the x axis towards the y axis, which points down); nothing for upright text.
std::string TurnText(const sim::Drawing& drawing) {
    // Only the advanced graphics mode applies the world transform, and a zero eM12 means no turn
    // is reported.
    if (drawing.graphicsMode != GM_ADVANCED || drawing.transform.eM12 == 0.0F) {
        return {};
    }
    // For eM11 = 1 and eM12 = 1 the angle is atan2(1, 1) = 0.785398 radians.
    const double angle = std::atan2(static_cast<double>(drawing.transform.eM12),
                                    static_cast<double>(drawing.transform.eM11));
    char text[32];
    std::snprintf(text, sizeof text, " turned %.6f", angle);
    return text;
}

void DescribeText(sim::Desktop& desktop, HWND hwnd, std::vector<std::string>& lines) {
    for (const sim::Drawing& drawing : desktop.drawings().Of(hwnd)) {
        const auto* text = drawing.As<sim::TextDrawing>();
        if (text == nullptr) {
            continue;
        }
        for (const sim::TextLine& line : text->lines) {
            // Hidden lines are left out; clipped lines stay, marked " (cut)".
            if (line.visibility == sim::LineVisibility::Hidden) {
                continue;
            }
            lines.push_back("  text " + ColourText(text->colour) + " \"" + line.text + "\"" +
                            (line.visibility == sim::LineVisibility::Clipped ? " (cut)" : "") +
                            TurnText(drawing));
        }
    }
}

std::string EdgeSides(UINT sides) {
    // Sides are listed in the order left, top, right, bottom, so BF_RECT reads "left top right
    // bottom".
    constexpr std::pair<UINT, const char*> kSides[] = {
        {BF_LEFT, "left"}, {BF_TOP, "top"}, {BF_RIGHT, "right"}, {BF_BOTTOM, "bottom"}};
    std::string text;
    for (const auto& [side, name] : kSides) {
        if ((sides & side) != 0) {
            text += text.empty() ? name : std::string(" ") + name;
        }
    }
    return text;
}

bool IsOwnerDrawnButton(const sim::Window& window) {
    // BS_TYPEMASK isolates the button's type from its other style bits.
    return ClassName(window) == "BUTTON" && (window.style & BS_TYPEMASK) == BS_OWNERDRAW;
}

// An owner-drawn button: its control id and place on the screen, then the edges drawn on it.
void DescribeOwnerDrawnButton(sim::Desktop& desktop, const sim::Window& button,
                              std::vector<std::string>& lines) {
    lines.push_back("  owner-drawn button " + std::to_string(button.id) + " \"" + button.text +
                    "\" " + sim::DescribeRect(desktop.tree().ScreenWindowRect(button.handle)));
    for (const sim::Drawing& drawing : desktop.drawings().Of(button.handle)) {
        if (const auto* edge = drawing.As<sim::EdgeDrawing>()) {
            // Only raised edges are labelled as such; other edge kinds show just their sides.
            lines.push_back(std::string("  edge ") + (edge->edge == EDGE_RAISED ? "raised " : "") +
                            EdgeSides(edge->sides));
        }
    }
}

void DescribeToolbar(const sim::Toolbar& toolbar, std::vector<std::string>& lines) {
    std::string line = "  toolbar:";
    for (const sim::ToolbarButton& button : toolbar.buttons) {
        // Separators and hidden buttons are skipped; every other button is listed as enabled or
        // disabled.
        if ((button.style & TBSTYLE_SEP) != 0 || (button.state & TBSTATE_HIDDEN) != 0) {
            continue;
        }
        line += " " + ToolbarCommandName(button.command) +
                ((button.state & TBSTATE_ENABLED) != 0 ? " (enabled)" : " (disabled)");
    }
    lines.push_back(line);
}

}  // namespace

std::string ToolbarCommandName(int command) {
    // The string resource with the command's own id is used.
    const auto text = resources::FindString(static_cast<std::uint32_t>(command));
    if (text) {
        // For a string "a\nb" the name is "b"; a string without a line break falls back to the
        // number, as does a missing string.
        const std::size_t lineBreak = text->find('\n');
        if (lineBreak != std::string_view::npos) {
            return std::string(text->substr(lineBreak + 1));
        }
    }
    return std::to_string(command);
}

WindowObservation DescribeProgramWindows(sim::Desktop& desktop, WindowNames& names,
                                         std::string label) {
    sim::WindowTree& tree = desktop.tree();
    const DWORD program = desktop.machine().facts().program.processId;
    // The observation is stamped with the virtual clock's time.
    WindowObservation observation{desktop.clock().Now(), std::move(label), {}, {}};
    std::vector<std::string>& lines = observation.lines;
    for (const HWND hwnd : tree.TopLevelWindows()) {
        const sim::Window* window = tree.Find(hwnd);
        // Windows of other processes and invisible windows are skipped, so the window list holds
        // only what the lines describe.
        if (window == nullptr || window->processId != program || !tree.IsVisible(hwnd)) {
            continue;
        }
        const std::string name = names.NameOf(desktop, hwnd);
        // A window with no readable name is listed under its class name.
        observation.windows.push_back(
            {name.empty() ? ClassName(*window) : name, ClassName(*window)});
        lines.push_back(observation.windows.back().name + " \"" + window->text + "\" " +
                        sim::DescribeRect(tree.ScreenWindowRect(hwnd)));
        DescribeText(desktop, hwnd, lines);
        for (const HWND child : tree.Descendants(hwnd)) {
            if (!tree.IsVisible(child)) {
                continue;
            }
            // Lines for each child come in a fixed order: its owner-drawn button, then its text,
            // then its toolbar.
            if (const sim::Window* control = tree.Find(child); IsOwnerDrawnButton(*control)) {
                DescribeOwnerDrawnButton(desktop, *control, lines);
            }
            DescribeText(desktop, child, lines);
            if (const sim::Toolbar* toolbar = desktop.toolbars().Find(child)) {
                DescribeToolbar(*toolbar, lines);
            }
        }
    }
    return observation;
}

}  // namespace zr::tools
