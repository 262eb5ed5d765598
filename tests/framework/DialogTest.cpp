// Dialogs from templates: modal ones run until ended and give their result; modeless ones live
// beside the main window, take dialog keys through pre-translation, update their controls on
// idle and delete themselves when their window goes.
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "framework/CCmdUI.h"
#include "framework/CDialog.h"
#include "framework/CWinApp.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Dialogs.h"
#include "resources/Resources.h"

namespace zr::test {
namespace {

constexpr UINT kQuestionTemplate = 7100;
constexpr UINT kToolTemplate = 7101;
constexpr UINT kApplyButton = 1001;

const resources::DialogControl kQuestionControls[] = {
    {"STATIC", "Leave the assessment?", 1002, WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 7, 150, 20},
    {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 40, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 60, 40, 50, 14},
};
const resources::DialogTemplate kQuestion{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                          0,
                                          0,
                                          0,
                                          180,
                                          60,
                                          "Question",
                                          "MS Sans Serif",
                                          8,
                                          kQuestionControls};

const resources::DialogControl kToolControls[] = {
    {"BUTTON", "Apply", kApplyButton, WS_CHILD | WS_VISIBLE, 7, 7, 50, 14},
    {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 7, 50, 14},
};
const resources::DialogTemplate kTool{
    WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 120, 30, "Tool", "", 0, kToolControls};

class QuestionDialog : public CDialog {
public:
    explicit QuestionDialog(CallLog& log) : CDialog(kQuestionTemplate), m_log(log) {}
    BOOL OnInitDialog() override {
        m_log.push_back("OnInitDialog");
        return CDialog::OnInitDialog();
    }
    void OnOK() override {
        m_log.push_back(std::string("OnOK, owner ") +
                        (AfxGetMainWnd()->IsWindowEnabled() ? "enabled" : "disabled"));
        CDialog::OnOK();
    }

private:
    CallLog& m_log;
};

// A modeless dialog on the heap, as pop-ups are: it deletes itself after its window.
class ToolDialog : public CDialog {
public:
    explicit ToolDialog(CallLog& log) : m_log(log) {}
    ~ToolDialog() override { m_log.push_back("deleted"); }
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override {
        if (code == CN_UPDATE_COMMAND_UI) {
            m_log.push_back("update " + std::to_string(id));
        }
        return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
    }
    void OnOK() override {
        m_log.push_back("OnOK");
        DestroyWindow();
    }
    void PostNcDestroy() override { delete this; }

protected:
    void OnApply() { m_log.push_back("OnApply"); }
    void OnUpdateApply(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_BN_CLICKED<&ToolDialog::OnApply>(kApplyButton),
        ON_UPDATE_COMMAND_UI<&ToolDialog::OnUpdateApply>(kApplyButton),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CDialog::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    CallLog& m_log;
};

class DialogTest : public FrameworkTest {
protected:
    void SetUp() override {
        {
            sim::BatonGuard guard(desktop().baton());
            desktop().dialogs().RegisterTemplate(kQuestionTemplate, kQuestion);
            desktop().dialogs().RegisterTemplate(kToolTemplate, kTool);
        }
        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600,
                                  400, nullptr, nullptr));
        app.m_pMainWnd = &main;
    }
    void TearDown() override {
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }

    CWinApp app;
    CWnd main;
};

TEST_F(DialogTest, AModalDialogRunsUntilItsButtonEndsIt) {
    CallLog log;
    QuestionDialog dialog(log);
    ExpectBox("Leave the assessment?", VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(log, (CallLog{"OnInitDialog", "OnOK, owner disabled"}));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(main.IsWindowEnabled());

    ExpectBox("Leave the assessment?", VK_ESCAPE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(DialogTest, AModalDialogWithoutATemplateCannotRun) {
    CallLog log;
    QuestionDialog dialog(log);
    dialog.m_nIDHelp = 7999;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(log.empty());
}

TEST_F(DialogTest, AModelessDialogLivesBesideTheMainWindowAndEndsItself) {
    CallLog log;
    auto* tool = new ToolDialog(log);
    ASSERT_TRUE(tool->Create(kToolTemplate));
    const HWND hwnd = tool->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), tool);

    // Idle time asks the dialog about each of its controls.
    app.OnIdle(0);
    EXPECT_EQ(
        log, (CallLog{"update " + std::to_string(kApplyButton), "update " + std::to_string(IDOK)}));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, kApplyButton)));

    // A control's notification reaches the dialog's map.
    log.clear();
    EnableWindow(GetDlgItem(hwnd, kApplyButton), TRUE);
    SendMessageA(GetDlgItem(hwnd, kApplyButton), BM_CLICK, 0, 0);
    EXPECT_EQ(log, CallLog{"OnApply"});

    // Enter in the dialog is a dialog key: the default button, then the object's end.
    log.clear();
    SetFocus(GetDlgItem(hwnd, IDOK));
    PressKeys({VK_RETURN});
    PumpThroughApp();
    EXPECT_EQ(log, (CallLog{"OnOK", "deleted"}));
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace zr::test
