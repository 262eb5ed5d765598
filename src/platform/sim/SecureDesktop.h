// The secure desktop: Ctrl+Alt+Del shows the screen of options (Lock, Switch user, Sign out,
// Change a password, Task Manager), Win+L locks the computer. No hook of the program sees the
// keys that bring it up, nor any key while it shows; when the user comes back, the key state is
// what the user holds then. "Switch user" is offered only while the machine's policy does not
// hide fast user switching.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zr::sim {

class Desktop;

class SecureDesktop {
public:
    enum class Screen { None, Options, Locked, SignIn };

    explicit SecureDesktop(Desktop& desktop);

    bool Shown() const { return m_screen != Screen::None; }
    Screen screen() const { return m_screen; }
    void Show(Screen screen);
    // A key the user presses while it shows: Escape leaves the options, Enter signs the
    // candidate in again (the password is not modelled).
    void TakeKey(unsigned virtualKey, bool up);
    // Picks an option of the options screen by its text, or "Cancel"; false when the screen
    // does not show it.
    bool Choose(std::string_view option);
    // The candidate signs in again from the lock screen or the other user's sign-in screen.
    bool SignIn();
    // The options the screen shows now.
    std::vector<std::string> Options() const;

private:
    bool FastUserSwitchingHidden() const;
    void Leave();
    std::string Describe(Screen screen) const;

    Desktop& m_desktop;
    Screen m_screen = Screen::None;
};

// The task manager starts (from the options or Ctrl+Shift+Esc) and comes to the front. It
// elevates itself: on a machine where the program runs without elevation it runs above it.
void StartTaskManager(Desktop& desktop);

}  // namespace zr::sim
