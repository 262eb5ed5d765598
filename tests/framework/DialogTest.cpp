// Dialogs from templates: modal ones run until ended and give their result; modeless ones live
// beside the main window, take dialog keys through pre-translation, update their controls on
// idle and delete themselves when their window goes.
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "framework/CCmdUI.h"
#include "framework/CCreateContext.h"
#include "framework/CDialog.h"
#include "framework/CDocument.h"
#include "framework/CFormView.h"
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

constexpr UINT kFormTemplate = 7102;
const resources::DialogControl kFormControls[] = {
    {"STATIC", "Name", 1003, WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 7, 40, 10},
};
const resources::DialogTemplate kForm{WS_CHILD, 0, 0, 0, 100, 40, "", "", 0, kFormControls};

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
            desktop().dialogs().RegisterTemplate(kFormTemplate, kForm);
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
    // Created without a parent, it is the main window's: the main window brought to the front
    // does not cover it.
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), main.m_hWnd);
    SetWindowPos(main.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(main.m_hWnd, GW_HWNDPREV), hwnd);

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

TEST_F(DialogTest, AFormViewFromATemplateIsAChildWithTheTemplatesControls) {
    CDocument document;
    document.m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pCurrentDoc = &document;
    auto* form = new CFormView(kFormTemplate);
    ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &main,
                             AFX_IDW_PANE_FIRST, &context));
    EXPECT_EQ(form->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(form->GetParent(), &main);
    EXPECT_TRUE(form->IsWindowVisible());
    EXPECT_NE(form->GetDlgItem(1003), nullptr);
    EXPECT_EQ(form->GetDocument(), &document);
    EXPECT_EQ(CWnd::FromHandlePermanent(form->m_hWnd), form);
    // A view goes with its window.
    form->DestroyWindow();
    EXPECT_TRUE(document.GetViews().empty());

    // Without a template it is a plain view window.
    auto* plain = new CFormView;
    ASSERT_TRUE(plain->Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 10, 10}, &main, 5, nullptr));
    EXPECT_EQ(plain->GetDlgItem(1003), nullptr);
    plain->DestroyWindow();
}

}  // namespace
}  // namespace zr::test
