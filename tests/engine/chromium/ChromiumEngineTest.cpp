// The Chromium engine against a real headless Chromium and a real server on loopback: the
// control's events for the host's and the page's own navigations, the host's headers on the
// wire, cancel and re-issue, frames, new windows, window.external, script errors, and a browser
// that dies. Skipped when the binary is not installed.
#include "engine/chromium/ChromiumEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "engine/EngineTestHost.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlElement.h"
#include "engine/HtmlFramesCollection.h"
#include "engine/HtmlWindow.h"
#include "engine/LoopbackServer.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "engine/chromium/ChromiumProcess.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "support/DesktopTest.h"

namespace zr::engine::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

constexpr UINT kControlId = 0xE901;

std::u16string Wide16(std::string_view text) {
    return {text.begin(), text.end()};
}

// A page that stops answering is given up sooner than in the browser.
chromium::ChromiumOptions TestOptions() {
    chromium::ChromiumOptions options;
    options.hangTimeout = 3000ms;
    return options;
}

class ChromiumEngineTest : public test::DesktopTest {
protected:
    void SetUp() override {
        if (const std::string missing = chromium::ChromiumMissingReason(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        hostWindow = CreateOverlapped("Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        BrowserCreation creation;
        creation.parent = hostWindow;
        creation.rect = {0, 0, 800, 600};
        creation.style = WS_CHILD | WS_VISIBLE;
        creation.controlId = kControlId;
        creation.site = &host;
        creation.events = &host;
        host.external = external;
        control = engine.CreateBrowser(creation);
        ASSERT_NE(control, nullptr) << "Chromium did not start";
        browser = dynamic_cast<chromium::ChromiumBrowser*>(control.get());
    }

    void TearDown() override { control.reset(); }

    // Runs the message loop until `done` holds; false after ten seconds of real time.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        MSG message{};
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        return true;
    }
    bool Saw(const std::string& event) {
        return RunUntil([&] {
            return std::find(host.events.begin(), host.events.end(), event) != host.events.end();
        });
    }
    void Navigate(const std::string& url, const std::string& headers = "",
                  const std::string& body = "") {
        control->Navigate2(Wide16(url), Variant(), Variant(),
                           std::vector<BYTE>(body.begin(), body.end()),
                           headers.empty() ? Variant() : Variant::String(Wide16(headers)));
    }
    // Loads a page and waits for its DocumentComplete.
    void Load(const std::string& path) {
        Navigate(server.Url(path));
        ASSERT_TRUE(Saw("DocumentComplete " + server.Url(path))) << Events();
    }
    std::string Evaluate(const std::string& expression) {
        Variant result;
        auto window = control->Document()->parentWindow();
        window->execScript(Wide16(expression), u"JavaScript", &result);
        return Narrow(result.ToText().value_or(u"<none>"));
    }
    std::string Events() const { return ::testing::PrintToString(host.events); }

    chromium::ChromiumEngine engine{TestOptions()};
    LoopbackServer server;
    EngineTestHost host;
    std::shared_ptr<RecordingExternal> external = std::make_shared<RecordingExternal>();
    HWND hostWindow = nullptr;
    std::unique_ptr<WebBrowser> control;
    chromium::ChromiumBrowser* browser = nullptr;
};

TEST_F(ChromiumEngineTest, TheHostsNavigationCarriesItsHeadersAndBodyAndRaisesEachEventOnce) {
    server.Serve("/a.htm", "<html><head><title>A</title></head><body>a</body></html>");
    Navigate(server.Url("/a.htm"), "X-Exam-Code: 42\r\nContent-Type: text/plain\r\n", "answer=1");
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/a.htm"))) << Events();
    EXPECT_THAT(host.events, ElementsAre("BeforeNavigate2 " + server.Url("/a.htm"),
                                         "NavigateComplete2 " + server.Url("/a.htm"),
                                         "DocumentComplete " + server.Url("/a.htm")));
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "answer=1");
    EXPECT_EQ(received[0].Header("X-Exam-Code"), "42");
    EXPECT_EQ(received[0].Header("Content-Type"), "text/plain");
    EXPECT_EQ(Narrow(control->LocationURL()), server.Url("/a.htm"));
    EXPECT_EQ(Narrow(control->Document()->title()), "A");
}

TEST_F(ChromiumEngineTest, APagesOwnNavigationIsHeldForTheHostWhichCancelsOrReissuesIt) {
    server.Serve("/start.htm", "<html><body>start</body></html>");
    server.Serve("/next.htm", "<html><body>next</body></html>");
    server.Serve("/refused.htm", "<html><body>refused</body></html>");
    // The host re-issues the page's navigations with its header, as the browser view does, and
    // refuses one address outright.
    host.onBeforeNavigate = [&](const NavigationSeen& seen, bool& cancel) {
        if (seen.url.ends_with("/refused.htm")) {
            cancel = true;
        } else if (seen.headers.find("X-Added") == std::string::npos && !seen.url.empty() &&
                   host.navigations.size() > 1) {
            cancel = true;
            Navigate(seen.url, "X-Added: yes\r\n");
        }
    };
    Load("/start.htm");
    Evaluate("location.href = '/refused.htm'; 0");
    Evaluate("setTimeout(function () { location.href = '/next.htm'; }, 300); 0");
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/next.htm"))) << Events();

    std::vector<std::string> paths;
    for (const auto& request : server.received()) {
        paths.push_back(request.path + " " + request.Header("X-Added"));
    }
    // The cancelled navigation never reached the server; the re-issued one went once, with
    // the host's header.
    EXPECT_THAT(paths, ElementsAre("/start.htm ", "/next.htm yes"));
    EXPECT_EQ(Evaluate("document.body.textContent"), "next");
}

TEST_F(ChromiumEngineTest, FramesAreToldApartFromThePageAndNewWindowsAreRefused) {
    server.Serve("/frames.htm",
                 "<html><body><iframe name='inner' src='/inner.htm'></iframe>"
                 "<button id='open' onclick=\"window.open('/popup.htm')\">open</button>"
                 "</body></html>");
    server.Serve("/inner.htm", "<html><body>inner</body></html>");
    server.Serve("/popup.htm", "<html><body>popup</body></html>");
    host.cancelNewWindows = true;
    Load("/frames.htm");
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/inner.htm"))) << Events();
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/frames.htm"))) << Events();
    // The frame's document completes on its own, before the page's.
    EXPECT_THAT(host.events, Contains("BeforeNavigate2 " + server.Url("/inner.htm")));
    EXPECT_THAT(host.events, Contains("NavigateComplete2 " + server.Url("/inner.htm")));
    EXPECT_EQ(host.events.back(), "DocumentComplete " + server.Url("/frames.htm"));
    EXPECT_EQ(control->Document()->frames()->length(), 1);
    EXPECT_EQ(Narrow(control->LocationURL()), server.Url("/frames.htm"));

    Evaluate("window.open('/popup.htm'); 0");
    ASSERT_TRUE(Saw("NewWindow2")) << Events();
    ASSERT_TRUE(RunUntil([&] { return !browser->newWindows().empty(); }));
    EXPECT_THAT(browser->newWindows(), ElementsAre(server.Url("/popup.htm") + " (refused)"));
    for (const auto& request : server.received()) {
        EXPECT_NE(request.path, "/popup.htm");
    }
}

TEST_F(ChromiumEngineTest, AFramesNavigationNamesItsOwnBrowserWhichReissuesItInTheFrame) {
    server.Serve("/exam.htm",
                 "<html><body>exam<iframe name='inner' src='/inner.htm'></iframe></body></html>");
    server.Serve("/inner.htm", "<html><body>inner</body></html>");
    server.Serve("/other.htm", "<html><body>other</body></html>");
    server.Serve("/last.htm", "<html><body>last</body></html>");
    // As the browser view does: a frame's navigation is re-issued with the host's header through
    // the browser object that came with it, so that the page around the frame stays.
    host.onBeforeNavigate = [&](const NavigationSeen& seen, bool& cancel) {
        const auto frame = QueryInterface<WebBrowser>(seen.browser);
        if (frame != nullptr && frame.get() != control.get() &&
            seen.headers.find("X-Added") == std::string::npos) {
            cancel = true;
            frame->Navigate2(Wide16(seen.url), Variant(), Variant(), {},
                             Variant::String(u"X-Added: yes\r\n"));
        }
    };
    Load("/exam.htm");
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/inner.htm"))) << Events();
    ASSERT_GE(host.navigations.size(), 3u);
    EXPECT_EQ(host.navigations[0].browser.get(), static_cast<Dispatch*>(control.get()));
    const auto frame = QueryInterface<WebBrowser>(host.navigations[1].browser);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame.get(), control.get());
    EXPECT_EQ(Narrow(frame->LocationURL()), server.Url("/inner.htm"));
    EXPECT_EQ(Narrow(control->LocationURL()), server.Url("/exam.htm"));
    EXPECT_EQ(Evaluate("document.body.firstChild.textContent"), "exam");

    // The frame's browser navigates the frame alone, with the headers given.
    ASSERT_EQ(frame->Navigate2(Wide16(server.Url("/other.htm")), Variant(), Variant(), {},
                               Variant::String(u"X-Added: yes\r\n")),
              S_OK);
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/other.htm"))) << Events();
    EXPECT_EQ(Narrow(frame->LocationURL()), server.Url("/other.htm"));
    EXPECT_EQ(Narrow(control->LocationURL()), server.Url("/exam.htm"));
    std::vector<std::string> paths;
    for (const auto& request : server.received()) {
        paths.push_back(request.path + " " + request.Header("X-Added"));
    }
    EXPECT_THAT(paths, ElementsAre("/exam.htm ", "/inner.htm yes", "/other.htm yes"));

    // Once the page that held the frame is gone, its browser navigates nothing.
    Load("/last.htm");
    EXPECT_EQ(
        frame->Navigate2(Wide16(server.Url("/inner.htm")), Variant(), Variant(), {}, Variant()),
        E_FAIL);
}

TEST_F(ChromiumEngineTest, WindowExternalAnswersSynchronouslyAndScriptErrorsCarryTheirLine) {
    server.Serve(
        "/exam.htm",
        "<html><head><meta http-equiv='Content-Security-Policy' "
        "content=\"default-src 'self' 'unsafe-inline'; connect-src 'none'\"></head><body>\n"
        "<script>\n"
        "document.title = external.SB_GetVersion();\n"
        "external.SB_SetCanPrint(true);\n"
        "try { external.SB_SetCanPrint(); } catch (e) { console.log('refused: ' + e.message); }\n"
        "console.warn('shown', 2);\n"
        "notDefined();\n"  // line 7
        "</script></body></html>");
    Load("/exam.htm");
    // The page's own policy forbids every request; the host's object works all the same.
    EXPECT_EQ(Narrow(control->Document()->title()), "Ardentis Zeruru version 1.2.3.4");
    EXPECT_THAT(external->calls, ElementsAre("SB_GetVersion()", "SB_SetCanPrint(true)"));
    EXPECT_TRUE(external->canPrint);
    ASSERT_EQ(host.scriptErrors.size(), 1u);
    EXPECT_EQ(host.scriptErrors[0].errorLine, Variant::Int32(7));
    EXPECT_THAT(Narrow(host.scriptErrors[0].errorMessage.ToText().value_or(u"")),
                HasSubstr("notDefined"));
    EXPECT_EQ(Narrow(host.scriptErrors[0].errorUrl.ToText().value_or(u"")),
              server.Url("/exam.htm"));
    std::vector<std::string> console;
    for (const auto& call : browser->consoleCalls()) {
        console.push_back(call.type + ": " + call.text);
    }
    EXPECT_THAT(console, Contains(HasSubstr("refused: wrong number of arguments")));
    EXPECT_THAT(console, Contains("warning: shown"));
    // The page cannot replace the host's object.
    EXPECT_EQ(Evaluate("window.external = 5; typeof window.external.SB_GetVersion"), "function");
}

TEST_F(ChromiumEngineTest, TheHostHearsOfADocumentBeforeItsScriptsRunEvenWhileItAsksThePage) {
    server.Serve("/first.htm", "<html><body>first</body></html>");
    server.Serve("/second.htm",
                 "<html><body><script>document.title = 'ready: ' + window.hostReady;</script>"
                 "</body></html>");
    Load("/first.htm");
    // What the browser view does there: its console goes into the page at this moment.
    host.onNavigateComplete = [this](const std::u16string&) {
        Variant ignored;
        control->Document()->parentWindow()->execScript(u"window.hostReady = true;", u"JavaScript",
                                                        &ignored);
    };
    Navigate(server.Url("/second.htm"));
    // The host asks the page for its focus between nearly all messages, as the keyboard
    // filter does, so the new document announces itself while the host waits for the browser.
    int asked = 0;
    ASSERT_TRUE(RunUntil([&] {
        browser->ActiveElement(browser->frames().top());
        ++asked;
        return std::find(host.events.begin(), host.events.end(),
                         "DocumentComplete " + server.Url("/second.htm")) != host.events.end();
    })) << Events();
    EXPECT_GT(asked, 1);
    EXPECT_EQ(Narrow(control->Document()->title()), "ready: true");
}

TEST_F(ChromiumEngineTest, TheFocusedFieldPrintAndBackWorkOnTheRealPage) {
    server.Serve("/first.htm", "<html><body>first</body></html>");
    server.Serve("/form.htm",
                 "<html><head><title>Form</title></head><body><input id='name' type='text'>"
                 "<button id='go'>go</button></body></html>");
    // The empty page the control starts with is nothing to go back to.
    EXPECT_EQ(control->GoBack(), E_FAIL);
    Load("/first.htm");
    Load("/form.htm");

    Evaluate("document.getElementById('name').focus(); 0");
    auto active = control->Document()->activeElement();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(Narrow(active->tagName()), "INPUT");
    EXPECT_EQ(Narrow(active->id()), "name");
    EXPECT_TRUE(active->isTextEdit());
    Evaluate("document.getElementById('go').focus(); 0");
    active = control->Document()->activeElement();
    ASSERT_NE(active, nullptr);
    EXPECT_FALSE(active->isTextEdit());

    // Printed without the engine's box: the page as a PDF document.
    EXPECT_EQ(control->Document()->Exec(nullptr, OLECMDID_PRINT, OLECMDEXECOPT_DONTPROMPTUSER,
                                        nullptr, nullptr),
              S_OK);
    ASSERT_EQ(browser->printed().size(), 1u);
    EXPECT_TRUE(browser->printed()[0].starts_with("%PDF"));

    host.events.clear();
    EXPECT_EQ(control->GoBack(), S_OK);
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/first.htm"))) << Events();
    EXPECT_EQ(Narrow(control->LocationURL()), server.Url("/first.htm"));
}

TEST_F(ChromiumEngineTest, ErrorAnswersAHungPageAndADeadBrowserEndInNavigateError) {
    server.Serve("/missing.htm", "<html><body>gone</body></html>", 404);
    server.Serve("/after.htm", "<html><body>after</body></html>");
    server.Serve("/hang.htm",
                 "<html><body><script>setTimeout(function () { for (;;) {} }, 100);</script>"
                 "</body></html>");
    Navigate(server.Url("/missing.htm"));
    ASSERT_TRUE(Saw("NavigateError " + server.Url("/missing.htm") + " 404")) << Events();
    Load("/after.htm");

    // A page that stops answering is given up: the host hears of it, the control works on.
    Load("/hang.htm");
    ASSERT_TRUE(Saw("NavigateError " + server.Url("/hang.htm") + " 800C000B")) << Events();
    Load("/after.htm");

    host.events.clear();
    engine.KillBrowserProcess();
    ASSERT_TRUE(RunUntil([&] {
        return std::any_of(host.events.begin(), host.events.end(),
                           [](const std::string& e) { return e.starts_with("NavigateError "); });
    })) << Events();
    // A new browser process takes over: the control works again.
    Load("/after.htm");
}

TEST_F(ChromiumEngineTest,
       BackToAPostedPageComesFromTheCacheAndAPageBetweenDocumentsAnswersAtOnce) {
    server.Serve("/form.htm",
                 "<html><body><form id='f' method='post' action='/posted.htm'>"
                 "<input name='a' value='1'></form></body></html>");
    server.Serve("/posted.htm", "<html><body>posted</body></html>");
    server.Serve("/next.htm", "<html><body>next</body></html>");
    // As the browser view does: the page's own navigations are re-issued with the host's header
    // and the body handed on as text (one zero byte added); and the focus is asked meanwhile,
    // as the keyboard filter does between nearly all messages.
    using Status = chromium::CommandResult::Status;
    std::vector<Status> asked;
    host.onBeforeNavigate = [&](const NavigationSeen& seen, bool& cancel) {
        asked.push_back(browser->Evaluate(browser->frames().top(), "1").status);
        if (seen.headers.find("X-Added") == std::string::npos && host.navigations.size() > 1) {
            cancel = true;
            std::vector<BYTE> body = seen.postData;
            if (!body.empty()) {
                body.push_back(0);
            }
            control->Navigate2(Wide16(seen.url), Variant(), Variant(), body,
                               Variant::String(u"X-Added: yes\r\n"));
        }
    };
    Navigate(server.Url("/form.htm"));
    EXPECT_TRUE(browser->Loading());
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/form.htm"))) << Events();
    EXPECT_FALSE(browser->Loading());
    Evaluate("document.getElementById('f').submit(); 0");
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/posted.htm"))) << Events();
    Evaluate("location.href = '/next.htm'; 0");
    ASSERT_TRUE(Saw("DocumentComplete " + server.Url("/next.htm"))) << Events();

    ASSERT_EQ(control->GoBack(), S_OK);
    ASSERT_TRUE(RunUntil([&] {
        return std::count(host.events.begin(), host.events.end(),
                          "DocumentComplete " + server.Url("/posted.htm")) == 2;
    })) << Events();
    EXPECT_EQ(Evaluate("document.body.textContent"), "posted");
    for (const std::string& event : host.events) {
        EXPECT_FALSE(event.starts_with("NavigateError")) << Events();
    }
    // The form went to the server once, with the page's own body; Back showed its answer
    // again from the browser's cache.
    std::vector<std::string> requests;
    for (const auto& request : server.received()) {
        requests.push_back(request.method + " " + request.path + " [" + request.body + "] " +
                           request.Header("X-Added"));
    }
    EXPECT_THAT(requests, ElementsAre("GET /form.htm [] ", "POST /posted.htm [a=1] yes",
                                      "GET /next.htm [] yes"));
    // The host's own first navigation was asked about before any request; the page's, while
    // the browser held their requests for the host, and the page answered at once.
    ASSERT_GE(asked.size(), 4u);
    EXPECT_EQ(asked[0], Status::Ok);
    EXPECT_EQ(std::count(asked.begin() + 1, asked.end(), Status::GivenUp),
              static_cast<std::ptrdiff_t>(asked.size() - 1));
}

// The size a PNG picture gives in its header.
std::pair<int, int> PngSize(const std::string& png) {
    const auto number = [&png](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4 && i < png.size(); ++i) {
            value = value * 256 + static_cast<unsigned char>(png[i]);
        }
        return value;
    };
    return {number(16), number(20)};
}

TEST_F(ChromiumEngineTest, EachControlsPageShowsInAWindowOfItsOwnSoEachHasItsPicture) {
    server.Serve("/a.htm", "<html><body style='background: green'>a</body></html>");
    Load("/a.htm");
    // A second control, made after the first: in the same window of the browser it would hide
    // the first one's page, which then renders nothing.
    EngineTestHost otherHost;
    BrowserCreation creation;
    creation.parent = CreateOverlapped("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    creation.rect = {0, 0, 320, 200};
    creation.style = WS_CHILD | WS_VISIBLE;
    creation.controlId = kControlId;
    creation.site = &otherHost;
    creation.events = &otherHost;
    const std::unique_ptr<WebBrowser> other = engine.CreateBrowser(creation);
    ASSERT_NE(other, nullptr);
    other->Navigate2(Wide16(server.Url("/a.htm")), Variant(), Variant(), {}, Variant());
    ASSERT_TRUE(RunUntil([&] {
        return std::find(otherHost.events.begin(), otherHost.events.end(),
                         "DocumentComplete " + server.Url("/a.htm")) != otherHost.events.end();
    }));

    const std::optional<std::string> first = browser->CaptureScreenshot();
    const std::optional<std::string> second =
        dynamic_cast<chromium::ChromiumBrowser&>(*other).CaptureScreenshot();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(first->starts_with("\x89PNG"));
    EXPECT_EQ(PngSize(*first), std::make_pair(800, 600));
    EXPECT_EQ(PngSize(*second), std::make_pair(320, 200));
}

}  // namespace
}  // namespace zr::engine::testing
