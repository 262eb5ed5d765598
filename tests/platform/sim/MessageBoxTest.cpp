#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Dialogs.h"
#include "platform/sim/ScriptedUser.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

using MessageBoxTest = DesktopTest;

void Expect(sim::Desktop& desktop, sim::BoxExpectation expectation) {
    sim::BatonGuard guard(desktop.baton());
    desktop.user().ExpectBox(std::move(expectation));
}

TEST_F(MessageBoxTest, TheScriptedUserAnswersByKeyAndTheOwnerIsDisabledMeanwhile) {
    static HWND owner = nullptr;
    static std::vector<BOOL> ownerEnabledDuringBox;
    ownerEnabledDuringBox.clear();
    owner = CreateOverlapped("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Expect(desktop(), {"really quit", "Ardentis Zeruru", sim::BoxAnswer::PressKey('N')});
    // A posted message still reaches its window while the box is up.
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        ownerEnabledDuringBox.push_back(IsWindowEnabled(owner));
        KillTimer(nullptr, id);
    });
    const int answer = MessageBoxA(owner, "Do you really quit?", "Ardentis Zeruru", MB_YESNO);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(ownerEnabledDuringBox, (std::vector<BOOL>{FALSE}));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(desktop().Failures().empty());
    const std::vector<sim::ShownBox> boxes = desktop().user().Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Ardentis Zeruru");
    EXPECT_EQ(boxes[0].text, "Do you really quit?");
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[0].timeMs, 0);
    EXPECT_EQ(GetTickCount() - boxes[0].timeMs, GetTickCount());  // answered at 300 ms
}

TEST_F(MessageBoxTest, EnterEscapeAndClicksGiveTheWindowsAnswers) {
    Expect(desktop(), {"first", std::nullopt, sim::BoxAnswer::PressKey(VK_RETURN)});
    EXPECT_EQ(MessageBoxA(nullptr, "first", "c", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    Expect(desktop(), {"second", std::nullopt, sim::BoxAnswer::PressKey(VK_ESCAPE)});
    EXPECT_EQ(MessageBoxA(nullptr, "second", "c", MB_OK), IDOK);  // Escape on an OK-only box
    Expect(desktop(), {"third", std::nullopt, sim::BoxAnswer::ClickButton(IDRETRY)});
    EXPECT_EQ(MessageBoxA(nullptr, "third", "c", MB_ABORTRETRYIGNORE), IDRETRY);
    Expect(desktop(), {"fourth", std::nullopt, sim::BoxAnswer::PressKey(VK_ESCAPE)});
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKey('N', 500);  // the mnemonic of "&No"
    }
    // Escape does nothing to a Yes/No box; the key pressed later answers it.
    EXPECT_EQ(MessageBoxA(nullptr, "fourth", "c", MB_YESNO), IDNO);
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(MessageBoxTest, AnUnexpectedBoxIsAFailureAnsweredWithItsCancelAnswer) {
    EXPECT_EQ(MessageBoxA(nullptr, "Nobody expects me", "Oops", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Me neither", nullptr, MB_OK | MB_ICONERROR), IDOK);
    const auto failures = desktop().Failures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].text, "unexpected message box: Nobody expects me");
    EXPECT_EQ(desktop().user().Boxes()[1].caption, "Error");  // the default caption
}

LRESULT SwallowEnter(int code, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)->vkCode == VK_RETURN) {
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MessageBoxTest, KeysForTheBoxGoThroughTheLowLevelHooks) {
    const HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, SwallowEnter, nullptr, 0);
    Expect(desktop(), {"hooked", std::nullopt, sim::BoxAnswer::PressKey(VK_RETURN)});
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKey('C', 500);  // swallowed Enter left the box up
    }
    EXPECT_EQ(MessageBoxA(nullptr, "hooked", "c", MB_OKCANCEL), IDCANCEL);
    UnhookWindowsHookEx(hook);
}

TEST_F(MessageBoxTest, TopmostBoxesEnterTheBandAndTheBoxIsARealDialog) {
    static HWND seen = nullptr;
    static char className[16];
    static LONG exStyle = 0;
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        seen = GetActiveWindow();
        GetClassNameA(seen, className, sizeof className);
        exStyle = GetWindowLongA(seen, GWL_EXSTYLE);
        KillTimer(nullptr, id);
    });
    Expect(desktop(), {"top", std::nullopt, sim::BoxAnswer::PressKey(VK_RETURN)});
    MessageBoxA(nullptr, "top", "c", MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
    EXPECT_STREQ(className, "#32770");
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_FALSE(IsWindow(seen));
}

// A dialog template given by the test: a static text and OK/Cancel buttons.
const resources::DialogControl kControls[] = {
    {"STATIC", "Choose wisely", 100, WS_CHILD | WS_VISIBLE, 7, 7, 120, 10},
    {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 30, 50, 14},
    {"BUTTON", "&Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 64, 30, 50, 14},
};
const resources::DialogTemplate kTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE,
    0,
    0,
    0,
    140,
    52,
    "Test Dialog",
    "MS Sans Serif",
    8,
    kControls};

struct DialogLog {
    std::vector<UINT> messages;
    LPARAM initParam = 0;
};
DialogLog g_dialog;

INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            g_dialog.initParam = lParam;
            g_dialog.messages.push_back(message);
            SetDlgItemTextA(dialog, 100, "Changed at start");
            return TRUE;
        case WM_COMMAND:
            g_dialog.messages.push_back(message);
            EndDialog(dialog, static_cast<INT_PTR>(LOWORD(wParam)) * 10);
            return TRUE;
        default:
            return FALSE;
    }
}

class DialogTest : public DesktopTest {
protected:
    DialogTest() {
        g_dialog = {};
        sim::BatonGuard guard(desktop().baton());
        desktop().dialogs().RegisterTemplate(300, kTemplate);
    }
};

TEST_F(DialogTest, AModalDialogRunsUntilEndDialogWithItsResult) {
    Expect(desktop(), {"Changed at start", "Test Dialog", sim::BoxAnswer::ClickButton(IDCANCEL)});
    const INT_PTR result =
        DialogBoxParamA(nullptr, MAKEINTRESOURCEA(300), nullptr, TestDialogProc, 77);
    EXPECT_EQ(result, IDCANCEL * 10);
    EXPECT_EQ(g_dialog.initParam, 77);
    EXPECT_EQ(g_dialog.messages, (std::vector<UINT>{WM_INITDIALOG, WM_COMMAND}));
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(DialogTest, IsDialogMessageTurnsEnterIntoTheDefaultButton) {
    const HWND dialog =
        CreateDialogParamA(nullptr, MAKEINTRESOURCEA(300), nullptr, TestDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, IDOK)), IDOK);
    char text[32] = {};
    GetDlgItemTextA(dialog, 100, text, sizeof text);
    EXPECT_STREQ(text, "Changed at start");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    // Dialog units of the 8-point font: 6 x 13 pixels per 4 x 8 units.
    RECT rect{0, 0, 4, 8};
    MapDialogRect(dialog, &rect);
    EXPECT_EQ(rect.right, 6);
    EXPECT_EQ(rect.bottom, 13);

    MSG enter{GetDlgItem(dialog, IDOK), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageA(dialog, &enter));
    EXPECT_EQ(g_dialog.messages.back(), WM_COMMAND);
    MSG elsewhere{nullptr, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_FALSE(IsDialogMessageA(dialog, &elsewhere));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, AMissingTemplateFails) {
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, TestDialogProc, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

}  // namespace
}  // namespace zr::test
