#include "lib/WindowObservation.h"

#include <cstdio>

#include "platform/sim/DrawingRecord.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/Machine.h"
#include "platform/sim/Toolbars.h"
#include "platform/sim/Window.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"
#include "resources/Resources.h"

namespace zr::tools {
namespace {

std::string ClassName(const sim::Window& window) {
    return window.windowClass ? window.windowClass->name : "#32769";
}

std::string ColourText(COLORREF colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF),
                  static_cast<unsigned>((colour >> 16) & 0xFF));
    return text;
}

// A command's name: its tooltip text (the string after the line break), else its number.
std::string CommandName(int command) {
    const auto text = resources::FindString(static_cast<std::uint32_t>(command));
    if (text) {
        const std::size_t lineBreak = text->find('\n');
        if (lineBreak != std::string_view::npos) {
            return std::string(text->substr(lineBreak + 1));
        }
    }
    return std::to_string(command);
}

void DescribeText(sim::Desktop& desktop, HWND hwnd, std::vector<std::string>& lines) {
    for (const sim::Drawing& drawing : desktop.drawings().Of(hwnd)) {
        const auto* text = drawing.As<sim::TextDrawing>();
        if (text == nullptr) {
            continue;
        }
        for (const sim::TextLine& line : text->lines) {
            if (line.visibility == sim::LineVisibility::Hidden) {
                continue;
            }
            lines.push_back("  text " + ColourText(text->colour) + " \"" + line.text + "\"" +
                            (line.visibility == sim::LineVisibility::Clipped ? " (cut)" : ""));
        }
    }
}

void DescribeToolbar(const sim::Toolbar& toolbar, std::vector<std::string>& lines) {
    std::string line = "  toolbar:";
    for (const sim::ToolbarButton& button : toolbar.buttons) {
        if ((button.style & TBSTYLE_SEP) != 0 || (button.state & TBSTATE_HIDDEN) != 0) {
            continue;
        }
        line += " " + CommandName(button.command) +
                ((button.state & TBSTATE_ENABLED) != 0 ? " (enabled)" : " (disabled)");
    }
    lines.push_back(line);
}

}  // namespace

std::vector<std::string> DescribeProgramWindows(sim::Desktop& desktop) {
    sim::WindowTree& tree = desktop.tree();
    const DWORD program = desktop.machine().facts().program.processId;
    std::vector<std::string> lines;
    for (const HWND hwnd : tree.TopLevelWindows()) {
        const sim::Window* window = tree.Find(hwnd);
        if (window == nullptr || window->processId != program || !tree.IsVisible(hwnd)) {
            continue;
        }
        lines.push_back(ClassName(*window) + " \"" + window->text + "\" " +
                        sim::DescribeRect(tree.ScreenWindowRect(hwnd)));
        DescribeText(desktop, hwnd, lines);
        for (const HWND child : tree.Descendants(hwnd)) {
            if (!tree.IsVisible(child)) {
                continue;
            }
            DescribeText(desktop, child, lines);
            if (const sim::Toolbar* toolbar = desktop.toolbars().Find(child)) {
                DescribeToolbar(*toolbar, lines);
            }
        }
    }
    return lines;
}

}  // namespace zr::tools
