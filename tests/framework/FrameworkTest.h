// The fixture of the class library's tests: a fresh simulated desktop, and a check after each
// test that the library kept nothing (no window objects in the handle map, no application,
// no installed control manager, no application locks), which also resets it for the next.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/AfxState.h"
#include "platform/Input.h"
#include "platform/sim/ScriptedUser.h"
#include "support/DesktopTest.h"

namespace zr::test {

class FrameworkTest : public DesktopTest {
protected:
    // Checked after the test's own members (its application, its windows) are gone, while
    // the desktop still exists.
    ~FrameworkTest() override {
        EXPECT_TRUE(AfxStateIsClean()) << "the test left window objects or other library state";
        AfxResetState();
    }

    // Retrieves and dispatches what is queued, through the library's pre-translation when an
    // application runs (as its message loop would).
    void PumpThroughApp();
    // The user presses the keys in order and releases them in reverse ({VK_MENU, VK_F4} is
    // Alt+F4); the messages wait in the queue.
    void PressKeys(std::initializer_list<UINT> keys);
    void KeyDown(UINT key);
    void KeyUp(UINT key);
    // The user clicks at a point of the screen.
    void ClickAt(POINT screen);
    // The scripted user expects a box whose text contains `text` and answers with `key`.
    void ExpectBox(std::string text, UINT key = VK_RETURN);
    std::vector<sim::ShownBox> Boxes();
};

// A journal of calls a test's classes make, compared as a whole.
using CallLog = std::vector<std::string>;

}  // namespace zr::test
