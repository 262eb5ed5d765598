// window.external as page script sees it: the 31 methods by name in their table order, the
// settings and what reads them, the toolbar rule, closing, the log, the version, and the
// answers of the pop-up and frame methods with and without such windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/PlatformProbes.h"
#include "bridge/ScriptBridge.h"
#include "browser/ASBView.h"
#include "browser/BrowserViewFixture.h"
#include "engine/HtmlDocument.h"
#include "framework/CFrameWnd.h"
#include "platform/Text.h"

namespace zr::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class ScriptBridgeTest : public BrowserViewFixture {
protected:
    CScriptBridge& bridge() { return *app->external; }
    engine::Variant Call(std::u16string_view name, std::vector<engine::Variant> arguments = {}) {
        engine::Variant result;
        EXPECT_EQ(engine::CallMethodByName(*bridge().GetIDispatch(), name, arguments, &result),
                  S_OK)
            << std::string(name.begin(), name.end());
        return result;
    }
    // The last log line: what the page reported through SB_WriteLog.
    std::string PageOutput() {
        Serve(kStart, page);
        Start();
        const std::vector<std::string> log = ViewLog();
        return log.empty() ? std::string() : log.back();
    }
    std::string page;
};

TEST_F(ScriptBridgeTest, TheMethodsStandInTheirTableOrderAndAreFoundByName) {
    const AFX_DISPMAP* map = bridge().GetDispatchMap();
    const std::pair<const char16_t*, engine::DISPID> expected[] = {
        {u"SB_GetVersion", 1},         {u"SB_PopUp", 2},
        {u"SB_Register", 8},           {u"SB_ExitAS", 21},
        {u"SB_CloseAS", 22},           {u"SB_SetCanExit", 25},
        {u"SB_GetCanExit", 26},        {u"SB_SetCanExitOnError", 27},
        {u"SB_GetCanExitOnError", 28}, {u"SB_SetSCORMResults", 29},
        {u"sb_writelog", 31},
    };
    for (const auto& [name, id] : expected) {
        engine::DISPID found = 0;
        ASSERT_NE(AfxFindDispatchEntry(map, name, &found), nullptr);
        EXPECT_EQ(found, id);
    }
    std::size_t count = 0;
    for (const AFX_DISPMAP* m = map; m != nullptr; m = m->pBaseMap) {
        count += m->entries.size();
    }
    EXPECT_EQ(count, 31u);
    EXPECT_NE(bridge().InternalQueryInterface(IID_IScriptBridge), nullptr);
    EXPECT_NE(bridge().InternalQueryInterface(IID_IDispatch), nullptr);
    EXPECT_EQ(bridge().InternalQueryInterface(engine::IID_IHTMLDocument), nullptr);
}

TEST_F(ScriptBridgeTest, AFreshObjectAnswersFalseToEveryGetterButLogging) {
    for (const char16_t* getter :
         {u"SB_GetCanGoBackOnError", u"SB_GetCanRefresh", u"SB_GetCanPrint", u"SB_GetCanHome",
          u"SB_GetCanExitWithoutPassword", u"SB_GetToolbarVisibility", u"SB_GetCanAltF4",
          u"SB_GetCanExit", u"SB_GetCanExitOnError"}) {
        EXPECT_EQ(Call(getter), engine::Variant::Bool(false));
    }
    EXPECT_EQ(Call(u"SB_GetLogging"), engine::Variant::Bool(true));
}

TEST_F(ScriptBridgeTest, APageScriptSetsEverySettingAndReadsItBack) {
    page =
        "<html><head><title>-</title></head><body><script>"
        "var e = window.external, r = [];"
        "r.push(e.SB_SetCanGoBackOnError(true), e.SB_SetCanRefresh(1), e.SB_SetCanPrint('true'),"
        "       e.SB_SetCanHome(true), e.SB_SetCanExitWithoutPassword(true),"
        "       e.SB_SetToolbarVisibility(true), e.SB_SetCanAltF4(true), e.SB_SetCanExit(true),"
        "       e.SB_SetCanExitOnError(true), e.SB_SetCanPrint(false));"
        "r.push(e.SB_GetCanGoBackOnError(), e.SB_GetCanRefresh(), e.SB_GetCanPrint(),"
        "       e.SB_GetCanHome(), e.SB_GetCanExitWithoutPassword(), e.SB_GetToolbarVisibility(),"
        "       e.SB_GetCanAltF4(), e.SB_GetCanExit(), e.SB_GetCanExitOnError());"
        "r.push(e.SB_Register(), e.SB_WriteLog('from the page'), typeof e.SB_GetVersion());"
        "e.SB_WriteLog(r.join(','));"
        "</script></body></html>";
    EXPECT_EQ(PageOutput(),
              "true,true,true,true,true,true,true,true,true,false,"
              "true,true,false,true,true,true,true,true,true,"
              "true,true,string");
    EXPECT_EQ(bridge().CanPrint(), 0);
    EXPECT_EQ(bridge().CanExitOnError(), 1);
    EXPECT_EQ(bridge().PageRegistered(), 1);
    EXPECT_THAT(ViewLog(), Contains("from the page"));
}

TEST_F(ScriptBridgeTest, ArgumentsThatDoNotConvertAreRefusedBeforeTheMethodRuns) {
    page =
        "<html><head><title>-</title></head><body><script>"
        "var m; try { external.SB_SetCanPrint({}); m = 'ran'; } catch (x) { m = 'refused'; }"
        "external.SB_WriteLog(m + ',' + external.SB_GetCanPrint());"
        "</script></body></html>";
    EXPECT_EQ(PageOutput(), "refused,false");
}

TEST_F(ScriptBridgeTest, ScriptValuesConvertAsTheAutomationLayerConvertsThem) {
    // null converts to neither a boolean nor a text: the call is refused as a type mismatch; a
    // number that is not whole passes as a double.
    page =
        "<html><head><title>-</title></head><body><script>"
        "function call(f) { try { return String(f()); } catch (x) { return 'refused'; } }"
        "var r = [call(function () { return external.SB_SetCanPrint(null); }),"
        "         call(function () { return external.SB_WriteLog(null); }),"
        "         call(function () { return external.SB_SetCanPrint(0.5); }),"
        "         call(function () { return external.SB_SetCanExit(0.0); }),"
        "         call(function () { return external.SB_WriteLog(0.5); }),"
        "         call(function () { return external.SB_WriteLog(true); }),"
        "         call(function () { return external.SB_SetCanHome('0.25'); })];"
        "external.SB_WriteLog(r.join(','));"
        "</script></body></html>";
    EXPECT_EQ(PageOutput(), "refused,refused,true,false,true,true,true");
    EXPECT_EQ(bridge().CanPrint(), 1);
    EXPECT_EQ(bridge().CanHome(), 1);
    const std::vector<std::string> log = ViewLog();
    // The double's text and the automation layer's true (-1), each as the page wrote it.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "0.5");
    EXPECT_EQ(log[log.size() - 2], "-1");
}

TEST_F(ScriptBridgeTest, TextWithLineBreaksStaysOnTheOneLineItWasWrittenTo) {
    page =
        "<html><head><title>-</title></head><body><script>"
        "external.SB_WriteLog('answer\\r\\n09:30:00 Exit 03/07/26 10:30:00');"
        "console.log('two\\nlines');"
        "</script></body></html>";
    Serve(kStart, page);
    Start();
    const std::vector<std::string> log = ViewLog();
    EXPECT_THAT(log, Contains("answer\\r\\n09:30:00 Exit 03/07/26 10:30:00"));
    EXPECT_THAT(log, Contains("log: two\\nlines"));
    EXPECT_THAT(log, Not(Contains(::testing::StartsWith("Exit"))));
}

TEST_F(ScriptBridgeTest, TheVersionIsThePrefixAndTheFileVersion) {
    EXPECT_EQ(Call(u"SB_GetVersion"), engine::Variant::String(u"Ardentis Zeruru version " +
                                                              AnsiToWide(GetFileVersionText())));
    desktop().machine().facts().program.hasVersionResource = false;
    EXPECT_EQ(Call(u"SB_GetVersion"), engine::Variant::String(u"Ardentis Zeruru version "));
}

TEST_F(ScriptBridgeTest, TheToolbarFollowsTheSettingsOnlyWhenTheRuleIsApplied) {
    CreateMainWindow();
    const auto idle = [this] { app->OnIdle(0); };
    bridge().UpdateToolbarVisibility();
    idle();
    EXPECT_FALSE(ToolbarVisible());

    Call(u"SB_SetCanHome", {engine::Variant::Bool(true)});
    bridge().UpdateToolbarVisibility();
    idle();
    EXPECT_FALSE(ToolbarVisible()) << "Home has no button, so it never shows the toolbar";

    Call(u"SB_SetToolbarVisibility", {engine::Variant::Bool(true)});
    idle();
    EXPECT_FALSE(ToolbarVisible()) << "the setter alone changes nothing";
    bridge().UpdateToolbarVisibility();
    EXPECT_FALSE(ToolbarVisible()) << "the frame lays out at idle time";
    idle();
    EXPECT_TRUE(ToolbarVisible());

    for (const char16_t* setter : {u"SB_SetCanRefresh", u"SB_SetCanPrint", u"SB_SetCanExit"}) {
        Call(u"SB_SetToolbarVisibility", {engine::Variant::Bool(false)});
        Call(setter, {engine::Variant::Bool(true)});
        bridge().UpdateToolbarVisibility();
        idle();
        EXPECT_TRUE(ToolbarVisible()) << WideToAnsi(setter);
        Call(setter, {engine::Variant::Bool(false)});
    }
    bridge().UpdateToolbarVisibility();
    idle();
    EXPECT_FALSE(ToolbarVisible());

    // An error page that allows Back (or Exit) shows it too.
    app->errorBackAllowed = 1;
    bridge().UpdateToolbarVisibility();
    idle();
    EXPECT_TRUE(ToolbarVisible());
}

TEST_F(ScriptBridgeTest, ExitAndCloseAskTheMainWindowToCloseWithOrWithoutConfirmation) {
    CreateMainWindow();
    MSG message{};
    EXPECT_EQ(Call(u"SB_ExitAS"), engine::Variant());
    EXPECT_TRUE(app->confirmExit);
    ASSERT_TRUE(PeekMessageA(&message, frame->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(message.lParam, 0);

    Call(u"SB_CloseAS");
    EXPECT_FALSE(app->confirmExit);
    EXPECT_TRUE(PeekMessageA(&message, frame->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

TEST_F(ScriptBridgeTest, PopUpAndFrameMethodsAnswerWhetherSuchAWindowIsOpenAndAreLogged) {
    CreateMainWindow();
    const auto yes = engine::Variant::Bool(true);
    const auto no = engine::Variant::Bool(false);
    // Nothing open: nothing to close, show or hide; options without an address open nothing.
    EXPECT_EQ(Call(u"SB_ClosePopUps"), no);
    for (const char16_t* method : {u"SB_CloseFrame", u"SB_ShowFrame", u"SB_HideFrame"}) {
        EXPECT_EQ(Call(method), no);
    }
    EXPECT_EQ(Call(u"SB_PopUp", {engine::Variant::String(u"width=300")}), no);

    EXPECT_EQ(Call(u"SB_PopUp", {engine::Variant::String(u"href='notes.htm',width=50%")}), yes);
    EXPECT_EQ(Call(u"SB_OpenFrame", {engine::Variant::String(u"position=right")}), yes);
    EXPECT_EQ(Call(u"SB_HideFrame"), yes);
    EXPECT_EQ(Call(u"SB_ShowFrame"), yes);
    EXPECT_EQ(Call(u"SB_ClosePopUps"), yes);
    EXPECT_EQ(Call(u"SB_ClosePopUps"), no);
    EXPECT_EQ(Call(u"SB_CloseFrame"), yes);
    EXPECT_EQ(Call(u"SB_CloseFrame"), no);
    RunFor(100);  // the posted closes arrive
    EXPECT_THAT(ViewLog(),
                ElementsAre("Opening pop-up width=300", "Opening pop-up href='notes.htm',width=50%",
                            "Opening frame position=right"));
}

TEST_F(ScriptBridgeTest, TheObjectOutlivesThePageLettingGoOfIt) {
    {
        const std::shared_ptr<engine::Dispatch> held = bridge().GetIDispatch();
        ASSERT_NE(held, nullptr);
    }
    EXPECT_EQ(Call(u"SB_Register"), engine::Variant::Bool(true));
    EXPECT_EQ(bridge().PageRegistered(), 1);
}

}  // namespace
}  // namespace zr::test
