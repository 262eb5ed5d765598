// The candidate's scripted actions in words, for the story.
#include <string>

#include "lib/Scenario.h"
#include "lib/Story.h"
#include "lib/WindowObservation.h"
#include "platform/Input.h"

namespace zr::tools {
namespace {

// Generic and left modifier codes share one name; right Alt is "AltGr", while right Ctrl and Shift
// read like the left ones. Letters and digits use their code as the character, since their
// virtual-key codes equal the uppercase ASCII letters and digits. Any other key reads "key " and
// its number, e.g. "key 186".
std::string KeyName(UINT key) {
    switch (key) {
        case VK_MENU:
        case VK_LMENU:
            return "Alt";
        case VK_RMENU:
            return "AltGr";
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL:
            return "Ctrl";
        case VK_SHIFT:
        case VK_LSHIFT:
        case VK_RSHIFT:
            return "Shift";
        case VK_LWIN:
        case VK_RWIN:
            return "Windows";
        case VK_TAB:
            return "Tab";
        case VK_ESCAPE:
            return "Esc";
        case VK_RETURN:
            return "Enter";
        case VK_DELETE:
            return "Del";
        case VK_BACK:
            return "Backspace";
        case VK_SPACE:
            return "Space";
        case VK_SNAPSHOT:
            return "Print Screen";
        default:
            break;
    }
    // Counts from VK_F1, so VK_F1 + 11 gives "F12".
    if (key >= VK_F1 && key <= VK_F24) {
        return "F" + std::to_string(key - VK_F1 + 1);
    }
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string(1, static_cast<char>(key));
    }
    return "key " + std::to_string(key);
}

// Text over 60 characters is cut to its first 60, followed by "..." inside the quotes; 70
// characters become 60 plus "...".
std::string Quoted(const std::string& text) {
    constexpr std::size_t kLongest = 60;
    return "\"" + (text.size() > kLongest ? text.substr(0, kLongest) + "..." : text) + "\"";
}

// Empty for an action in the main page; otherwise adds the quoted pop-up name.
std::string InPopUp(const PageAction& page) {
    return page.popUp.empty() ? "" : " in the pop-up " + Quoted(page.popUp);
}

std::string PageStep(const PageAction& page) {
    switch (page.kind) {
        case PageAction::Kind::Click:
            return "clicks " + page.target + InPopUp(page);
        case PageAction::Kind::Focus:
            return "puts the cursor in " + page.target + InPopUp(page);
        case PageAction::Kind::Type:
            return "types " + Quoted(page.text) + " into " + page.target + InPopUp(page);
        case PageAction::Kind::ChooseFile:
            // The byte count stated is the size of page.text, which holds the chosen file's
            // content.
            return "chooses the file " + page.fileName + " (" + std::to_string(page.text.size()) +
                   " bytes) for " + page.target + InPopUp(page);
        case PageAction::Kind::Submit:
            return "sends the form " + page.target + InPopUp(page);
    }
    // Reached only for a kind value outside the listed cases.
    return "acts in the page";
}

// A title wins over the class name; the class "AfxFrameOrView" is told as "the main frame".
std::string WindowWords(const sim::WindowFinder& finder) {
    if (!finder.title.empty()) {
        return Quoted(finder.title);
    }
    return finder.className == "AfxFrameOrView" ? std::string("the main frame")
                                                : "the window of class " + finder.className;
}

// Takes the first case that applies: close button, toolbar command, control, then the window
// itself; a negative command or control id skips that case.
std::string ClickStep(const ScenarioAction& action) {
    const sim::WindowFinder& finder = action.window;
    if (finder.closeButton) {
        return "clicks the close button of " + WindowWords(finder);
    }
    if (finder.toolbarCommand >= 0) {
        return "clicks the toolbar's " + ToolbarCommandName(finder.toolbarCommand) + " button";
    }
    if (finder.controlId >= 0) {
        return "clicks control " + std::to_string(finder.controlId) + " of " + WindowWords(finder);
    }
    return "clicks " + WindowWords(finder);
}

}  // namespace

// Joins the names with "+" in the given order, e.g. {VK_MENU, VK_TAB} gives "Alt+Tab"; an empty
// list gives an empty name.
std::string KeyCombinationName(const std::vector<UINT>& keys) {
    std::string name;
    for (const UINT key : keys) {
        name += (name.empty() ? "" : "+") + KeyName(key);
    }
    return name;
}

// Only `what` and `tellsFront` are set; timeMs and inFront keep their defaults for the caller to
// fill. tellsFront is true for keys, starting a program, the secure screen and signing in.
CandidateStep DescribeAction(const ScenarioAction& action) {
    CandidateStep step;
    switch (action.kind) {
        case ScenarioAction::Kind::Keys:
            step.what = "presses " + KeyCombinationName(action.keys);
            step.tellsFront = true;
            break;
        case ScenarioAction::Kind::Text:
            step.what = "types " + Quoted(action.text);
            break;
        case ScenarioAction::Kind::Click:
            step.what = ClickStep(action);
            break;
        case ScenarioAction::Kind::ClickAt:
            step.what = "clicks the screen at (" + std::to_string(action.point.x) + "," +
                        std::to_string(action.point.y) + ")";
            break;
        case ScenarioAction::Kind::Close:
            step.what = "asks " + WindowWords(action.window) + " to close";
            break;
        case ScenarioAction::Kind::SaveFile:
            step.what = "saves the file " + action.path;
            break;
        case ScenarioAction::Kind::Page:
            step.what = PageStep(action.page);
            break;
        case ScenarioAction::Kind::Observe:
            // FormatStory skips a step with exactly this text and tells it with the look instead,
            // so changing these words makes each look appear twice.
            step.what = "looks at the screen";
            break;
        case ScenarioAction::Kind::Start:
            // The program is named by its quoted window title, or by its image path when it has no
            // title.
            step.what = "starts " + (action.startedWindow.title.empty()
                                         ? action.process.imagePath
                                         : Quoted(action.startedWindow.title));
            step.tellsFront = true;
            break;
        case ScenarioAction::Kind::Secure:
            step.what = "picks " + Quoted(action.text) + " on the secure screen";
            step.tellsFront = true;
            break;
        case ScenarioAction::Kind::SignIn:
            step.what = "signs in again";
            step.tellsFront = true;
            break;
        case ScenarioAction::Kind::Hang:
            step.what = "(another program's window stops answering)";
            break;
    }
    return step;
}

}  // namespace zr::tools
