// Hosting the HTML control: created through the installed engine in a site made by the
// installed control manager, its ambient properties answered by the hosting window first, its
// events delivered to the hosting window's event entries.
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "engine/AmbientProperties.h"
#include "engine/BrowserFactory.h"
#include "engine/DocHostUIHandler.h"
#include "framework/CException.h"
#include "framework/COccManager.h"
#include "framework/COleControlSite.h"
#include "framework/CWnd.h"
#include "platform/Text.h"

namespace zr::test {
namespace {

constexpr UINT kBrowserId = AFX_IDW_PANE_FIRST;

// A stand-in for the engine's control: a child window, and the site and event sink it was
// given, through which a test makes it ask and tell.
class StubBrowser : public engine::WebBrowser {
public:
    StubBrowser(const engine::BrowserCreation& creation, CallLog& log)
        : creation(creation), m_log(log) {
        const RECT& r = creation.rect;
        m_window = CreateWindowExA(
            0, "TestWindow", "browser", creation.style, r.left, r.top, r.right - r.left,
            r.bottom - r.top, creation.parent,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(creation.controlId)), nullptr, nullptr);
    }
    ~StubBrowser() override {
        m_log.push_back("browser deleted");
        if (IsWindow(m_window)) {
            DestroyWindow(m_window);
        }
    }
    HRESULT Navigate2(std::u16string_view url, const engine::Variant& /*flags*/,
                      const engine::Variant& /*target*/, const std::vector<BYTE>& postData,
                      const engine::Variant& /*headers*/) override {
        bool cancel = false;
        // The control names itself as the navigating window's browser object.
        const std::shared_ptr<engine::Dispatch> self(std::shared_ptr<engine::Dispatch>(), this);
        creation.events->BeforeNavigate2(self, std::u16string(url), 0x40, u"", postData,
                                         u"Referer: x\r\n", cancel);
        if (cancel) {
            return S_OK;
        }
        creation.events->DocumentComplete(std::u16string(url));
        return S_OK;
    }
    std::shared_ptr<engine::HtmlDocument> Document() override { return nullptr; }
    HRESULT ExecWB(DWORD, DWORD, const engine::Variant*, engine::Variant*) override {
        return E_NOTIMPL;
    }
    HRESULT GoBack() override { return E_FAIL; }
    HRESULT Refresh() override { return S_OK; }
    std::u16string LocationURL() override { return {}; }
    HWND window() override { return m_window; }

    engine::BrowserCreation creation;

private:
    CallLog& m_log;
    HWND m_window = nullptr;
};

class StubFactory : public engine::BrowserFactory {
public:
    explicit StubFactory(CallLog& log) : m_log(log) {}
    std::unique_ptr<engine::WebBrowser> CreateBrowser(
        const engine::BrowserCreation& creation) override {
        if (refuse) {
            return nullptr;
        }
        auto browser = std::make_unique<StubBrowser>(creation, m_log);
        last = browser.get();
        return browser;
    }
    std::shared_ptr<engine::HtmlDocument> DocumentFromAccessibleObject(void*) override {
        return nullptr;  // hosting never asks for another program's page
    }
    StubBrowser* last = nullptr;
    bool refuse = false;

private:
    CallLog& m_log;
};

// The hosting window: it answers one ambient property and takes two events.
class HostWnd : public CWnd {
public:
    CWnd browserWnd;
    CallLog log;

    BOOL OnAmbientProperty(COleControlSite* /*site*/, engine::DISPID id,
                           engine::Variant* value) override {
        if (id == engine::DISPID_AMBIENT_DLCONTROL) {
            *value = engine::Variant::Int32(0x70);
            return TRUE;
        }
        return FALSE;
    }

protected:
    void OnBeforeNavigate(AFX_EVENT& event) {
        const std::vector<BYTE>& post = event.Bytes(4);
        COleControlSite* site = browserWnd.GetControlSite();
        const bool fromControl =
            site != nullptr &&
            event.Object(0).get() == static_cast<engine::Dispatch*>(site->GetBrowser());
        log.push_back("before " + WideToAnsi(event.Text(1)) + " flags " +
                      std::to_string(event.Long(2)) + " post " + std::to_string(post.size()) +
                      " headers " + WideToAnsi(event.Text(5)) +
                      (fromControl ? " from the control" : " from elsewhere"));
        if (WideToAnsi(event.Text(1)).find("refused") != std::string::npos) {
            *event.Flag(6) = true;
        }
    }
    void OnDocumentComplete(AFX_EVENT& event) {
        log.push_back("complete " + WideToAnsi(event.Text(0)));
    }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_EVENT<&HostWnd::OnBeforeNavigate>(kBrowserId, engine::DISPID_BEFORENAVIGATE2),
        ON_EVENT<&HostWnd::OnDocumentComplete>(kBrowserId, engine::DISPID_DOCUMENTCOMPLETE),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

class ControlHostingTest : public FrameworkTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                  nullptr));
    }
    void TearDown() override {
        host.DestroyWindow();
        // Hosting stays enabled for a program's whole run; a test turns it off again.
        AfxGetModuleState().m_pOccManager = nullptr;
    }
    BOOL CreateBrowser(const CLSID& clsid = CLSID_WebBrowser) {
        return host.browserWnd.CreateControl(clsid, nullptr, WS_CHILD | WS_VISIBLE,
                                             RECT{0, 0, 640, 480}, &host, kBrowserId);
    }

    CallLog engineLog;
    StubFactory factory{engineLog};
    engine::ScopedBrowserFactory installed{factory};
    HostWnd host;
};

TEST_F(ControlHostingTest, TheControlIsCreatedOnlyWhenHostingIsEnabledAndTheEngineAgrees) {
    EXPECT_FALSE(CreateBrowser());  // no control container yet
    AfxEnableControlContainer();
    EXPECT_FALSE(CreateBrowser(CLSID{0x11111111, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}));
    factory.refuse = true;
    EXPECT_FALSE(CreateBrowser());
    factory.refuse = false;
    ASSERT_TRUE(CreateBrowser());

    StubBrowser* browser = factory.last;
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->creation.parent, host.m_hWnd);
    EXPECT_EQ(browser->creation.controlId, kBrowserId);
    EXPECT_EQ(browser->creation.style, WS_CHILD | WS_VISIBLE);
    // The window object is the control's window, and reaches the control.
    EXPECT_EQ(host.browserWnd.m_hWnd, browser->window());
    EXPECT_EQ(CWnd::FromHandlePermanent(browser->window()), &host.browserWnd);
    EXPECT_EQ(host.browserWnd.GetControlUnknown(), browser);
    // The library's own site offers none of the engine's host interfaces.
    EXPECT_EQ(browser->creation.site->docHostUIHandler(), nullptr);

    // The control goes with its hosting window.
    host.DestroyWindow();
    EXPECT_EQ(engineLog, CallLog{"browser deleted"});
    EXPECT_EQ(host.browserWnd.m_hWnd, nullptr);
    EXPECT_EQ(host.browserWnd.GetControlSite(), nullptr);
}

TEST_F(ControlHostingTest, AmbientPropertiesComeFromTheHostThenTheLibrarysDefaults) {
    AfxEnableControlContainer();
    ASSERT_TRUE(CreateBrowser());
    engine::ControlSite& site = *factory.last->creation.site;
    engine::Variant value;
    EXPECT_TRUE(site.OnAmbientProperty(engine::DISPID_AMBIENT_DLCONTROL, &value));
    EXPECT_EQ(value, engine::Variant::Int32(0x70));
    EXPECT_TRUE(site.OnAmbientProperty(engine::DISPID_AMBIENT_USERMODE, &value));
    EXPECT_EQ(value, engine::Variant::Bool(true));
    EXPECT_FALSE(site.OnAmbientProperty(engine::DISPID_AMBIENT_SILENT, &value));
}

TEST_F(ControlHostingTest, EventsReachTheHostsEventEntriesWithTheirArguments) {
    AfxEnableControlContainer();
    ASSERT_TRUE(CreateBrowser());
    StubBrowser& browser = *factory.last;
    browser.Navigate2(u"http://exam.example/start", {}, {}, {'a', 0, 'b'}, {});
    browser.Navigate2(u"http://exam.example/refused", {}, {}, {}, {});
    // The second navigation was cancelled by the handler: no completion.
    EXPECT_EQ(
        host.log,
        (CallLog{"before http://exam.example/start flags 64 post 3 headers Referer: x\r\n from "
                 "the control",
                 "complete http://exam.example/start",
                 "before http://exam.example/refused flags 64 post 0 headers Referer: x\r\n from "
                 "the control"}));
    // An event without an entry is received and ignored.
    browser.creation.events->StatusTextChange(u"Done");
    EXPECT_EQ(host.log.size(), 3u);
}

TEST_F(ControlHostingTest, TheControlsMembersAreReachedByDispatchIdThroughItsWindow) {
    AfxEnableControlContainer();
    ASSERT_TRUE(CreateBrowser());
    const engine::Variant navigate[] = {engine::Variant::String(u"http://exam.example/notes"),
                                        engine::Variant::Int32(10),
                                        engine::Variant::String(u"_top")};
    host.browserWnd.InvokeHelper(engine::DISPID_NAVIGATE2, engine::DISPATCH_METHOD, navigate,
                                 nullptr);
    EXPECT_EQ(host.log.back(), "complete http://exam.example/notes");

    // A refusal becomes the library's exception, with the control's code.
    try {
        host.browserWnd.InvokeHelper(engine::DISPID_DOCUMENT, engine::DISPATCH_METHOD, {}, nullptr);
        ADD_FAILURE() << "a method call of a property was accepted";
    } catch (COleException& e) {
        EXPECT_EQ(e.m_sc, DISP_E_MEMBERNOTFOUND);
    }
    // A window that hosts nothing refuses too.
    CWnd plain;
    EXPECT_THROW(
        plain.InvokeHelper(engine::DISPID_DOCUMENT, engine::DISPATCH_PROPERTYGET, {}, nullptr),
        COleException);
}

// A manager whose sites answer the engine's host questions themselves.
class HostSite : public COleControlSite, public engine::DocHostUIHandler {
public:
    using COleControlSite::COleControlSite;
    engine::DocHostUIHandler* docHostUIHandler() override { return this; }
    HRESULT GetHostInfo(engine::DOCHOSTUIINFO* info) override {
        info->dwFlags = engine::DOCHOSTUIFLAG_NO3DBORDER;
        return S_OK;
    }
    HRESULT ShowContextMenu(DWORD, const POINT&) override { return S_OK; }
    HRESULT GetExternal(std::shared_ptr<engine::Dispatch>*) override { return E_NOTIMPL; }
    HRESULT TranslateAccelerator(const MSG&) override { return S_FALSE; }
    HRESULT ShowUI() override { return S_OK; }
    HRESULT HideUI() override { return S_OK; }
    HRESULT UpdateUI() override { return S_OK; }
    HRESULT EnableModeless(BOOL) override { return E_NOTIMPL; }
    HRESULT OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT GetOptionKeyPath(std::u16string* key) override {
        key->clear();
        return S_FALSE;
    }
    HRESULT TranslateUrl(std::u16string_view, std::u16string*) override { return E_NOTIMPL; }
};

class HostManager : public COccManager {
public:
    COleControlSite* CreateSite(COleControlContainer& container) override {
        return new HostSite(container);
    }
};

TEST_F(ControlHostingTest, AProgramsManagerGivesItsOwnSitesUntilItGoes) {
    {
        HostManager manager;
        AfxEnableControlContainer(&manager);
        EXPECT_EQ(AfxGetOccManager(), &manager);
        ASSERT_TRUE(CreateBrowser());
        engine::DocHostUIHandler* handler = factory.last->creation.site->docHostUIHandler();
        ASSERT_NE(handler, nullptr);
        engine::DOCHOSTUIINFO info{};
        EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
        EXPECT_EQ(info.dwFlags, engine::DOCHOSTUIFLAG_NO3DBORDER);
    }
    // A manager that went is no longer installed.
    EXPECT_EQ(AfxGetOccManager(), nullptr);
}

}  // namespace
}  // namespace zr::test
