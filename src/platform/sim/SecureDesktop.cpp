#include "platform/sim/SecureDesktop.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/sim/Activation.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/Keyboard.h"

namespace zr::sim {
namespace {

constexpr const char* kPolicyKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr const char* kSwitchUser = "Switch user";

}  // namespace

SecureDesktop::SecureDesktop(Desktop& desktop) : m_desktop(desktop) {}

bool SecureDesktop::FastUserSwitchingHidden() const {
    const std::optional<RegistryValue> value = m_desktop.machine().registry().Value(
        HKEY_LOCAL_MACHINE, kPolicyKey, "HideFastUserSwitching");
    return value && value->type == REG_DWORD && value->data.size() == 4 &&
           (value->data[0] | value->data[1] | value->data[2] | value->data[3]) != 0;
}

std::vector<std::string> SecureDesktop::Options() const {
    if (m_screen != Screen::Options) {
        return {};
    }
    std::vector<std::string> options{"Lock"};
    if (!FastUserSwitchingHidden()) {
        options.emplace_back(kSwitchUser);
    }
    options.insert(options.end(), {"Sign out", "Change a password", "Task Manager"});
    return options;
}

std::string SecureDesktop::Describe(Screen screen) const {
    switch (screen) {
        case Screen::None:
            return "(none)";
        case Screen::Options: {
            std::string text = "options:";
            for (const std::string& option : Options()) {
                text += " " + option + ",";
            }
            return text + " Cancel";
        }
        case Screen::Locked:
            return "locked";
        case Screen::SignIn:
            return "another user's sign-in";
    }
    return "";
}

void SecureDesktop::Show(Screen screen) {
    const std::string before = Describe(m_screen);
    m_screen = screen;
    m_desktop.machine().RecordChange("(user)", "secure desktop", before, Describe(m_screen));
}

void SecureDesktop::Leave() {
    const std::string before = Describe(m_screen);
    m_screen = Screen::None;
    m_desktop.machine().RecordChange("(user)", "secure desktop", before, Describe(m_screen));
    m_desktop.keyboard().ResynchroniseKeyState();
}

void SecureDesktop::TakeKey(unsigned virtualKey, bool up) {
    if (up) {
        return;
    }
    if (m_screen == Screen::Options && virtualKey == VK_ESCAPE) {
        Leave();
    } else if ((m_screen == Screen::Locked || m_screen == Screen::SignIn) &&
               virtualKey == VK_RETURN) {
        Leave();
    }
}

bool SecureDesktop::Choose(std::string_view option) {
    if (m_screen != Screen::Options) {
        return false;
    }
    if (option == "Cancel") {
        Leave();
        return true;
    }
    const std::vector<std::string> options = Options();
    if (std::find(options.begin(), options.end(), option) == options.end()) {
        return false;
    }
    if (option == "Lock") {
        Show(Screen::Locked);
    } else if (option == kSwitchUser) {
        Show(Screen::SignIn);
    } else if (option == "Task Manager") {
        Leave();
        StartTaskManager(m_desktop);
    } else {
        return false;  // signing out and changing the password are not modelled
    }
    return true;
}

bool SecureDesktop::SignIn() {
    if (m_screen != Screen::Locked && m_screen != Screen::SignIn) {
        return false;
    }
    Leave();
    return true;
}

void StartTaskManager(Desktop& desktop) {
    ProcessFacts process{};
    process.parentProcessId = kExplorerProcessId;
    process.imagePath = "C:\\Windows\\System32\\Taskmgr.exe";
    process.sessionId = desktop.machine().facts().session.sessionId;
    process.threads = 20;
    process.elevated = desktop.machine().facts().standardUser;
    ForeignWindowSetup window;
    window.className = "TaskManagerWindow";
    window.title = "Task Manager";
    window.rect = {400, 150, 1200, 850};
    desktop.foreignWindows().StartApplication(process, window, true);
}

}  // namespace zr::sim
