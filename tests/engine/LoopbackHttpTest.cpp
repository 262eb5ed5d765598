// Pages over real HTTP: what a server on loopback receives from the engine, and an exam page
// that uses the host's external object, a link, a form and a faulty script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/LoopbackServer.h"
#include "engine/sim/DomTree.h"

namespace zr::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LoopbackHttpTest : public EngineFixture {
protected:
    // Like the browser view: navigations without the token are cancelled and re-issued with it.
    void AddTokenToEveryNavigation() {
        host.onBeforeNavigate = [this](const NavigationSeen& seen, bool& cancel) {
            if (seen.headers.find("X-Exam-Token") != std::string::npos || !seen.target.empty()) {
                return;
            }
            cancel = true;
            browser->Navigate2(
                Wide(seen.url), Variant::Int32(seen.flags), Variant(), seen.postData,
                Variant::String(Wide(seen.headers + "X-Exam-Token: t0k3n\r\n"
                                                    "User-Agent: Mozilla/5.0 ZeruruTest/1.0\r\n")));
        };
    }

    LoopbackServer server;
};

TEST_F(LoopbackHttpTest, GetCarriesTheHostsHeaderTextAndNoBody) {
    server.Serve("/start", "<html><body>start</body></html>");
    AddTokenToEveryNavigation();

    Load(server.Url("/start?candidate=7"));

    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/start?candidate=7");
    EXPECT_EQ(received[0].Header("X-Exam-Token"), "t0k3n");
    EXPECT_EQ(received[0].HeaderCount("User-Agent"), 1u);
    EXPECT_EQ(received[0].Header("User-Agent"), "Mozilla/5.0 ZeruruTest/1.0");
    EXPECT_TRUE(received[0].body.empty());
    EXPECT_EQ(Narrow(browser->LocationURL()), server.Url("/start?candidate=7"));
}

TEST_F(LoopbackHttpTest, PostCarriesTheExactBytesZeroBytesIncluded) {
    server.Serve("/upload", "<html><body>stored</body></html>");
    const std::string bytes(
        "a\x00"
        "b\x00\x00"
        "c",
        6);

    browser->Navigate2(Wide(server.Url("/upload")), Variant(), Variant(),
                       std::vector<BYTE>(bytes.begin(), bytes.end()),
                       Variant::String(u"Content-Type: application/octet-stream\r\n"));
    Pump();

    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, bytes);
    EXPECT_EQ(received[0].Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(host.events.back(), "DocumentComplete " + server.Url("/upload"));
}

TEST_F(LoopbackHttpTest, TheRequestTargetIsTheAddressAsWritten) {
    // A form GET's query, and an address with the characters an encoder would rewrite: the
    // server computes the security code over exactly these.
    server.Serve("/search",
                 "<html><body><form id='f' action='/search'>"
                 "<input name='q' value='two words'><input name='list' value='a;b,c'>"
                 "</form></body></html>");
    Load(server.Url("/search?q=two+words&list=a;b,c'd&pct=%2B%41"));
    Top()->Submit(*Top()->tree().FindById("f"), nullptr, true);
    Pump();
    // Bytes that cannot stand in a request line go as escapes.
    Load(server.Url("/search?q=tab\there&u=a b"));

    auto received = server.received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].path, "/search?q=two+words&list=a;b,c'd&pct=%2B%41");
    EXPECT_EQ(received[1].path, "/search?q=two+words&list=a%3Bb%2Cc");
    EXPECT_EQ(received[2].path, "/search?q=tab%09here&u=a%20b");
}

TEST_F(LoopbackHttpTest, RedirectionEndsAtTheFinalAddress) {
    server.Redirect("/old", "/new");
    server.Serve("/new", "<html><body>new</body></html>");

    Load(server.Url("/old"));

    EXPECT_THAT(host.events, ElementsAre("BeforeNavigate2 " + server.Url("/old"),
                                         "NavigateComplete2 " + server.Url("/new"),
                                         "DocumentComplete " + server.Url("/new")));
}

TEST_F(LoopbackHttpTest, ServerErrorsAndClosedPortsRaiseNavigateError) {
    server.Serve("/broken", "<html><body>oops</body></html>", 500);
    Load(server.Url("/broken"));
    EXPECT_EQ(host.events[1], "NavigateError " + server.Url("/broken") + " 500");

    host.events.clear();
    Load("http://127.0.0.1:1/");
    EXPECT_EQ(host.events[1], "NavigateError http://127.0.0.1:1/ 800C0005");
}

// The exam page: it asks the host's object for its version and writes it into the page, logs
// what it did, offers a link and a form, and has a fault in a later script.
constexpr const char* kExamPage = R"(<html><head><title>Exam</title></head><body>
<p id="version"></p>
<a id="next" href="/next?from=exam">Next question</a>
<form id="answers" method="post" action="/submit">
<input name="q1" value="Paris"><textarea name="q2">two
lines</textarea>
</form>
<script>
var version = window.external.SB_GetVersion();
document.getElementById('version').innerHTML = version;
if (external.SB_SetCanPrint(true)) { external.SB_WriteLog('print allowed on ' + version); }
</script>
<script>
document.getElementById('answers').onsubmit = function () { return check(); };
</script>
</body></html>)";

TEST_F(LoopbackHttpTest, ExamPageUsesTheExternalObjectAndItsLinkAndFormReachTheServer) {
    auto external = std::make_shared<RecordingExternal>();
    host.external = external;
    server.Serve("/exam", kExamPage);
    server.Serve("/next", "<html><body>question 2</body></html>");
    server.Serve("/submit", "<html><body>done</body></html>");
    AddTokenToEveryNavigation();

    Load(server.Url("/exam"));
    EXPECT_EQ(Top()->tree().FindById("version")->TextContent(), "Ardentis Zeruru version 1.2.3.4");
    EXPECT_THAT(external->calls,
                ElementsAre("SB_GetVersion()", "SB_SetCanPrint(true)",
                            "SB_WriteLog(print allowed on Ardentis Zeruru version 1.2.3.4)"));

    // The link.
    Top()->Click(*Top()->tree().FindById("next"));
    Pump();
    auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].path, "/next?from=exam");
    EXPECT_EQ(received[1].Header("X-Exam-Token"), "t0k3n");

    // The form, from the exam page again; its submit handler calls a function that does not
    // exist, which is a script error, and the submission goes on without the handler's answer.
    Load(server.Url("/exam"));
    host.scriptErrors.clear();
    auto page = Top();
    page->Submit(*page->tree().FindById("answers"), nullptr, true);
    Pump();

    ASSERT_EQ(host.scriptErrors.size(), 1u);
    EXPECT_EQ(host.scriptErrors[0].errorLine, Variant::Int32(14));
    EXPECT_THAT(Narrow(*host.scriptErrors[0].errorMessage.AsString()), HasSubstr("check"));
    EXPECT_EQ(host.scriptErrors[0].errorUrl, Variant::String(Wide(server.Url("/exam"))));
    received = server.received();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[3].method, "POST");
    EXPECT_EQ(received[3].path, "/submit");
    EXPECT_EQ(received[3].body, "q1=Paris&q2=two%0D%0Alines");
    EXPECT_EQ(received[3].Header("X-Exam-Token"), "t0k3n");
    EXPECT_EQ(received[3].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(Narrow(browser->LocationURL()), server.Url("/submit"));
}

}  // namespace
}  // namespace zr::engine::testing
