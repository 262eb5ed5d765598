/*
 * Turns a desktop window handle into a name for people. NameOf gathers WindowFacts from the
 * simulated window tree and, for the browser's own windows, from its process-wide state and
 * application object, then ReadableName picks a name by a fixed order of checks. Each name learnt
 * is kept per handle in m_names, so a window that has left the tree still answers by its last
 * name, and a generic "box" name gives way to a more telling one learnt earlier. HandleInTarget
 * takes the hex handle out of a journal target, so that NameOfTarget and NameJournal can reuse
 * those names.
 */
#include "lib/WindowNames.h"

#include <charconv>

#include "app/ASBApp.h"
#include "app/SplashWindow.h"
#include "bridge/FrameDialog.h"
#include "common/ProcessWide.h"
#include "engine/sim/BrowserWindow.h"
#include "lockdown/CoverWindow.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/Machine.h"
#include "platform/sim/Window.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowTree.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::tools {
namespace {

// The standard Windows dialog class, which message boxes are created with.
constexpr std::string_view kDialogClass = "#32770";

// What the browser opened a window as: one of its pop-ups or its frame window.
std::string SecondaryRole(HWND hwnd) {
    const SecondaryWindowsState& state = ProcessWide().secondaryWindows;
    // Pop-ups are keyed by the address they were opened for; the first entry holding this handle
    // gives the role.
    for (const auto& [href, window] : state.popUps) {
        if (window == hwnd) {
            return "pop-up \"" + href + "\"";
        }
    }
    // The frame is checked only after the pop-ups, and may be absent; a window that is neither
    // gets an empty role.
    return state.frame != nullptr && state.frame->m_hWnd == hwnd ? "frame" : "";
}

// A box whose text (its static control's, as message boxes show it) is the start-up warning.
bool ShowsWarning(sim::WindowTree& tree, HWND hwnd) {
    // Without the warning string in the resources, no box is ever taken for the warning box.
    const std::optional<std::string_view> warning =
        resources::FindString(resources::IDS_STARTUP_WARNING);
    if (!warning) {
        return false;
    }
    // Every descendant is searched, not only direct children, and a control counts when its text
    // contains the warning anywhere.
    for (const HWND child : tree.Descendants(hwnd)) {
        const sim::Window* control = tree.Find(child);
        if (control != nullptr && control->text.find(*warning) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A name that says less than another the same window may earn.
bool IsGeneric(const std::string& name) {
    // Only top-level dialogs are named this way, so this prefix marks the one name that
    // ReadableName gives from a title alone.
    return name.starts_with("box ");
}

}  // namespace

std::string ReadableName(const WindowFacts& facts) {
    // The order of checks decides between overlapping facts: a splash that is also a dialog is
    // still "splash", and a pop-up that shows the warning is named by its pop-up role.
    if (facts.program) {
        if (facts.splash) {
            return "splash";
        }
        // The class test names a cover window even when the application object does not hold its
        // handle.
        if (facts.cover || facts.className == kCoverWindowClass) {
            return "cover window";
        }
        if (!facts.secondaryRole.empty()) {
            return facts.secondaryRole == "frame" ? "frame window" : facts.secondaryRole;
        }
        if (facts.warning) {
            return "warning box";
        }
        if (facts.className == "AfxFrameOrView") {
            return facts.topLevel ? "main frame" : "main view";
        }
        if (facts.className == engine::sim::BrowserWindow::kClassName ||
            facts.className == engine::sim::BrowserWindow::kDocumentClassName) {
            return "HTML control";
        }
        // A dialog nested as a child falls through and gets no name.
        if (facts.className == kDialogClass && facts.topLevel) {
            return "box \"" + facts.title + "\"";
        }
        if (facts.className == "ToolbarWindow32") {
            return "toolbar";
        }
        return "";
    }
    // Other programs' windows: taskbars are named by class, titled top-level windows by their
    // quoted title, and everything else gets no name.
    if (facts.className == sim::ForeignWindows::kTaskbarClass) {
        return "taskbar";
    }
    if (facts.className == sim::ForeignWindows::kSecondaryTaskbarClass) {
        return "second taskbar";
    }
    if (facts.topLevel && !facts.title.empty()) {
        return "\"" + facts.title + "\"";
    }
    return "";
}

HWND HandleInTarget(std::string_view target) {
    // Searching from the end skips a "(0x" that occurs inside the title. For "Class \"t\"
    // (0x1a0004)" the digits are "1a0004", which lie between "(0x" and the closing parenthesis.
    const std::size_t open = target.rfind("(0x");
    if (open == std::string_view::npos || !target.ends_with(')')) {
        return nullptr;
    }
    const std::string_view digits = target.substr(open + 3, target.size() - open - 4);
    std::uintptr_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Empty digits, trailing non-hex characters and a zero handle all give null.
    if (error != std::errc() || end != digits.data() + digits.size() || value == 0) {
        return nullptr;
    }
    return reinterpret_cast<HWND>(value);
}

std::string WindowNames::NameOf(sim::Desktop& desktop, HWND hwnd) {
    sim::WindowTree& tree = desktop.tree();
    const sim::Window* window = tree.Find(hwnd);
    if (window == nullptr) {
        return Remembered(hwnd);
    }
    WindowFacts facts;
    // "#32769" is the Windows desktop window's class, used when the window has no class.
    facts.className = window->windowClass ? window->windowClass->name : "#32769";
    facts.title = window->text;
    facts.topLevel = !window->IsChildStyle();
    // A window is the browser's own when its process id is the program's.
    facts.program = window->processId == desktop.machine().facts().program.processId;
    if (facts.program) {
        const CSplashWindow* splash = ProcessWide().splash.splashWindow;
        facts.splash = splash != nullptr && splash->m_hWnd == hwnd;
        const CASBApp* app = CASBApp::Current();
        facts.cover = app != nullptr && app->coverWindow == hwnd;
        facts.secondaryRole = SecondaryRole(hwnd);
        // Only dialogs are searched for the warning text.
        facts.warning = facts.className == kDialogClass && ShowsWarning(tree, hwnd);
    }
    std::string name = ReadableName(facts);
    // A window keeps the most telling name it was known by while it lived: a box's text comes
    // after the box, a pop-up is registered after it was made and before it goes.
    const std::string known = Remembered(hwnd);
    // An empty name returns the remembered one without storing anything. A remembered "warning
    // box" or "pop-up" survives a later look that gives only "box \"title\"". Any other name
    // overwrites the map entry.
    if (name.empty() || (IsGeneric(name) && !known.empty() && !IsGeneric(known))) {
        return known;
    }
    m_names[hwnd] = name;
    return name;
}

// Targets without a parsable handle give an empty name without asking the desktop.
std::string WindowNames::NameOfTarget(sim::Desktop& desktop, std::string_view target) {
    const HWND hwnd = HandleInTarget(target);
    return hwnd != nullptr ? NameOf(desktop, hwnd) : std::string();
}

void WindowNames::NameJournal(std::vector<sim::JournalEntry>& journal) const {
    // A name field is overwritten only when a name was remembered for the handle its description
    // holds; otherwise it keeps its value.
    const auto nameOf = [this](const std::string& description, std::string& name) {
        if (const HWND hwnd = HandleInTarget(description)) {
            if (std::string known = Remembered(hwnd); !known.empty()) {
                name = std::move(known);
            }
        }
    };
    for (sim::JournalEntry& entry : journal) {
        nameOf(entry.target, entry.targetName);
        nameOf(entry.before, entry.beforeName);
        nameOf(entry.after, entry.afterName);
    }
}

// Reads only the map, so it still answers after the window is gone from the desktop.
std::string WindowNames::Remembered(HWND hwnd) const {
    const auto known = m_names.find(hwnd);
    return known != m_names.end() ? known->second : std::string();
}

}  // namespace zr::tools
