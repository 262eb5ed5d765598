// Message boxes as the start-up and the close step use them: modal, with the owner disabled
// while they show, answered by their buttons, the text on a static control.
#include <string>

#include "Conformance.h"

namespace zr::conformance {
namespace {

using MessageBoxTest = ConformanceTest;

struct BoxSeen {
    HWND owner = nullptr;
    bool found = false;
    bool ownerEnabled = true;
    std::string text;
    int answer = IDNO;
};
BoxSeen g_box;

// Runs inside the box's own message loop: finds the box by its caption and answers it.
void AnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = FindWindowA("#32770", "Conformance");
    if (box == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    g_box.found = true;
    g_box.ownerEnabled = IsWindowEnabled(g_box.owner) != FALSE;
    char text[128] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    g_box.text = text;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(g_box.answer), BN_CLICKED), 0);
}

TEST_F(MessageBoxTest, ABoxDisablesItsOwnerAndAnswersWithTheButtonPressed) {
    g_box = {};
    g_box.owner = CreateOwnWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(g_box.owner, nullptr);
    ASSERT_NE(SetTimer(nullptr, 0, 100, AnswerBox), 0u);
    const int answer = MessageBoxA(g_box.owner, "Ardentis Zeruru will now close.", "Conformance",
                                   MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(g_box.found);
    EXPECT_FALSE(g_box.ownerEnabled);
    EXPECT_EQ(g_box.text, "Ardentis Zeruru will now close.");
    EXPECT_TRUE(IsWindowEnabled(g_box.owner));

    g_box.answer = IDOK;
    g_box.found = false;
    ASSERT_NE(SetTimer(nullptr, 0, 100, AnswerBox), 0u);
    EXPECT_EQ(MessageBoxA(nullptr, "No owner.", "Conformance", MB_OK), IDOK);
    EXPECT_TRUE(g_box.found);
}

}  // namespace
}  // namespace zr::conformance
