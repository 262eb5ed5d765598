// The hosted-browser view and its site: creation and its failure, the event adapters' byte and
// text conversion, navigation-error lines, ambient properties, the host callbacks' answers and
// the commands routed to the engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/ScriptBridge.h"
#include "browser/ASBView.h"
#include "browser/BrowserViewFixture.h"
#include "browser/HtmlControlSite.h"
#include "engine/AmbientProperties.h"
#include "engine/sim/SimBrowser.h"
#include "framework/CFrameWnd.h"
#include "framework/COleControlContainer.h"

namespace zr::test {
namespace {

using ::testing::ElementsAre;

// A view that records what reaches its virtual event operations and its context menus.
class RecordingView : public CHtmlViewEx {
public:
    std::vector<std::vector<BYTE>> bodies;
    std::vector<std::string> headers;
    std::vector<POINT> contextMenus;

    void OnBeforeNavigate2(engine::WebBrowser* /*browser*/, const std::string& /*url*/,
                           DWORD /*flags*/, const std::string& /*targetFrame*/,
                           const std::vector<BYTE>& postData, const std::string& headerText,
                           BOOL* /*cancel*/) override {
        bodies.push_back(postData);
        headers.push_back(headerText);
    }

protected:
    void OnContextMenu(CWnd* /*wnd*/, POINT point) { contextMenus.push_back(point); }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CONTEXTMENU<&RecordingView::OnContextMenu>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CHtmlViewEx::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

class HtmlViewTest : public BrowserViewFixture {
protected:
    // A recording view in a plain frame.
    RecordingView* CreateRecordingView() {
        auto* host = new CFrameWnd;
        EXPECT_TRUE(host->Create(nullptr, "host", WS_OVERLAPPEDWINDOW, RECT{0, 0, 640, 480}));
        frame = host;
        auto* recording = new RecordingView;
        if (!recording->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 400}, host,
                               AFX_IDW_PANE_FIRST)) {
            return nullptr;
        }
        return recording;
    }
};

TEST(NavigateErrorStatusText, EngineFailuresFromTheFirstEngineCodeUpAndHttpStatusesBelow) {
    EXPECT_EQ(NavigateErrorStatusText(404), "HTTP 404");
    EXPECT_EQ(NavigateErrorStatusText(static_cast<LONG>(0x800C0002u)), "HRESULT 0x800c0002");
    EXPECT_EQ(NavigateErrorStatusText(static_cast<LONG>(0x800C0005u)), "HRESULT 0x800c0005");
    // One below the threshold is written as the signed number it is.
    EXPECT_EQ(NavigateErrorStatusText(static_cast<LONG>(0x800C0001u)), "HTTP -2146697215");
}

TEST_F(HtmlViewTest, WithoutAnEngineCreationFailsAndLeavesNoWindowBehind) {
    engine::InstallBrowserFactory(nullptr);
    RecordingView* recording = CreateRecordingView();
    engine::InstallBrowserFactory(&simEngine);

    EXPECT_EQ(recording, nullptr);
    EXPECT_EQ(GetWindow(frame->m_hWnd, GW_CHILD), nullptr);
}

TEST_F(HtmlViewTest, APostBodyReachesTheViewWithOneAddedZeroByte) {
    RecordingView* recording = CreateRecordingView();
    ASSERT_NE(recording, nullptr);
    Serve("http://exam.test/form.htm", "<html></html>");

    const BYTE body[] = {'a', 0, 'b'};
    recording->Navigate("http://exam.test/form.htm", 0, nullptr, "X-Test: 1\r\n", body, 3);
    recording->Navigate("http://exam.test/form.htm");
    // Without a length the bytes are read as a text, up to their first zero byte.
    recording->Navigate("http://exam.test/form.htm", 0, nullptr, nullptr, "q=1", 0);

    ASSERT_EQ(recording->bodies.size(), 3u);
    EXPECT_EQ(recording->bodies[0], (std::vector<BYTE>{'a', 0, 'b', 0}));
    EXPECT_TRUE(recording->bodies[1].empty());
    EXPECT_EQ(recording->bodies[2], (std::vector<BYTE>{'q', '=', '1', 0}));
    EXPECT_EQ(recording->headers[0], "X-Test: 1\r\n");
}

TEST_F(HtmlViewTest, TheControlFillsTheClientAreaWithItsEdgeOutside) {
    RecordingView* recording = CreateRecordingView();
    ASSERT_NE(recording, nullptr);
    recording->SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOZORDER);

    RECT control{};
    GetWindowRect(recording->BrowserControlWindow(), &control);
    RECT view{};
    recording->GetWindowRect(&view);
    RECT expected{0, 0, 500, 300};
    AdjustWindowRectEx(&expected, WS_CHILD | WS_VISIBLE, FALSE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(control.left - view.left, expected.left);
    EXPECT_EQ(control.right - control.left, expected.right - expected.left);
    EXPECT_EQ(control.bottom - control.top, expected.bottom - expected.top);
}

TEST_F(HtmlViewTest, TheSiteAnswersTheHostCallbacks) {
    RecordingView* recording = CreateRecordingView();
    ASSERT_NE(recording, nullptr);
    CHtmlControlSite& site = *recording->GetHtmlControlSite();

    engine::DOCHOSTUIINFO info{sizeof(engine::DOCHOSTUIINFO), 99, 99};
    recording->SetNo3DBorder(true);
    EXPECT_EQ(site.GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, engine::DOCHOSTUIFLAG_NO3DBORDER);
    EXPECT_EQ(info.dwDoubleClick, engine::DOCHOSTUIDBLCLK_DEFAULT);
    recording->SetNo3DBorder(false);
    site.GetHostInfo(&info);
    EXPECT_EQ(info.dwFlags, 0u);

    const MSG key{};
    EXPECT_EQ(site.TranslateAccelerator(key), S_FALSE);
    std::u16string keyPath = u"x";
    EXPECT_EQ(site.GetOptionKeyPath(&keyPath), S_FALSE);
    EXPECT_TRUE(keyPath.empty());
    EXPECT_EQ(site.EnableModeless(TRUE), E_NOTIMPL);
    EXPECT_EQ(site.ShowMessage(nullptr, u"t", u"c", 0, nullptr), S_FALSE);

    std::shared_ptr<engine::Dispatch> external;
    ASSERT_EQ(site.GetExternal(&external), S_OK);
    engine::Variant logging;
    EXPECT_EQ(engine::CallMethodByName(*external, u"SB_GetLogging", {}, &logging), S_OK);
    EXPECT_EQ(logging, engine::Variant::Bool(true));
}

TEST_F(HtmlViewTest, WithoutAnApplicationThereIsNoExternalObject) {
    app.reset();
    CWnd holder;
    COleControlContainer container(holder);
    CHtmlControlSite site(container);
    std::shared_ptr<engine::Dispatch> external;
    EXPECT_EQ(site.GetExternal(&external), E_NOTIMPL);
    EXPECT_EQ(external, nullptr);
}

TEST_F(HtmlViewTest, TheContextMenuOverrideSendsTheClickPointToTheView) {
    RecordingView* recording = CreateRecordingView();
    ASSERT_NE(recording, nullptr);
    CHtmlControlSite& site = *recording->GetHtmlControlSite();

    EXPECT_EQ(site.ShowContextMenu(engine::CONTEXT_MENU_DEFAULT, POINT{10, 20}), E_NOTIMPL);
    EXPECT_TRUE(recording->contextMenus.empty());
    recording->SetCustomContextMenu(true);
    EXPECT_EQ(site.ShowContextMenu(engine::CONTEXT_MENU_DEFAULT, POINT{10, 20}), S_OK);
    ASSERT_EQ(recording->contextMenus.size(), 1u);
    EXPECT_EQ(recording->contextMenus[0].x, 10);
    EXPECT_EQ(recording->contextMenus[0].y, 20);
}

TEST_F(HtmlViewTest, OnlyTheScriptErrorCommandOfTheHostGroupIsTaken) {
    RecordingView* recording = CreateRecordingView();
    ASSERT_NE(recording, nullptr);
    CHtmlControlSite& site = *recording->GetHtmlControlSite();
    engine::Variant output;

    EXPECT_EQ(site.Exec(nullptr, engine::OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &output),
              OLECMDERR_E_UNKNOWNGROUP);
    EXPECT_EQ(
        site.Exec(&engine::CGID_IWebBrowser, engine::OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &output),
        OLECMDERR_E_UNKNOWNGROUP);
    EXPECT_EQ(
        site.Exec(&engine::CGID_DocHostCommandHandler, engine::OLECMDID_PRINT, 0, nullptr, &output),
        OLECMDERR_E_NOTSUPPORTED);
    EXPECT_TRUE(output.IsEmpty());
    // No document to read from: the error is still logged and the scripts go on.
    EXPECT_EQ(site.Exec(&engine::CGID_DocHostCommandHandler, engine::OLECMDID_SHOWSCRIPTERROR, 0,
                        nullptr, &output),
              S_OK);
    EXPECT_EQ(output, engine::Variant::Bool(true));
    EXPECT_THAT(ViewLog(), ElementsAre("error: ,  line 0"));
}

TEST_F(HtmlViewTest, TheBaseAndTheMainViewAnswerTheAmbientProperties) {
    RecordingView* recording = CreateRecordingView();
    ASSERT_NE(recording, nullptr);
    engine::Variant value;
    EXPECT_TRUE(recording->OnAmbientProperty(nullptr, engine::DISPID_AMBIENT_DLCONTROL, &value));
    EXPECT_EQ(value, engine::Variant::Int32(engine::DLCTL_DLIMAGES));
    EXPECT_TRUE(recording->OnAmbientProperty(nullptr, engine::DISPID_AMBIENT_SILENT, &value));
    EXPECT_EQ(value, engine::Variant::Bool(false));
    EXPECT_TRUE(recording->OnAmbientProperty(nullptr, engine::DISPID_AMBIENT_OFFLINEIFNOTCONNECTED,
                                             &value));
    EXPECT_EQ(value, engine::Variant::Bool(false));
    EXPECT_TRUE(recording->OnAmbientProperty(nullptr, engine::DISPID_AMBIENT_USERMODE, &value));
    EXPECT_EQ(value, engine::Variant::Bool(true));
    EXPECT_FALSE(recording->OnAmbientProperty(nullptr, -1, &value));
    frame->DestroyWindow();
    frame = nullptr;

    // The main view's control reads images, videos and background sounds.
    CreateMainWindow();
    EXPECT_EQ(Browser().ambient().dlControl, 0x70);
    EXPECT_FALSE(Browser().ambient().silent);
    EXPECT_TRUE(Browser().ambient().userMode);
}

TEST_F(HtmlViewTest, CommandsReachTheEngineAndNavigationErrorsAreLogged) {
    Serve(kStart, "<html><head><title>Exam</title></head><body>start</body></html>");
    Start();
    Answer("Print \"Exam\"?");
    for (const UINT command : {ID_VIEW_SOURCE, ID_INTERNET_OPTIONS, ID_EDIT_FIND, ID_EDIT_CUT,
                               ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL}) {
        view->SendMessage(WM_COMMAND, command, 0);
    }
    // Print runs only while the page allows it.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    app->external->SB_SetCanPrint(true);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    RunFor(200);
    EXPECT_THAT(Browser().commands(), ElementsAre("view source", "options", "find", "cut", "copy",
                                                  "paste", "select all", "print: printed"));

    view->Navigate("http://exam.test/missing.htm");
    RunFor(500);
    EXPECT_THAT(ViewLog(), ::testing::Contains("http://exam.test/missing.htm returned HTTP 404"));
}

TEST_F(HtmlViewTest, TheMainViewsModalStateDisablesAndEnablesIt) {
    CreateMainWindow();
    view->BeginModalState();
    EXPECT_FALSE(view->IsWindowEnabled());
    view->EndModalState();
    EXPECT_TRUE(view->IsWindowEnabled());
    EXPECT_TRUE(view->GetStyle() & WS_CLIPCHILDREN);
}

}  // namespace
}  // namespace zr::test
