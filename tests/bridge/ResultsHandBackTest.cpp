// The results hand-back: finding the matching page (or frame) in another browser's window
// below the topmost window, and every way of not finding one.
#include <gtest/gtest.h>

#include "bridge/ScriptBridge.h"
#include "browser/BrowserViewFixture.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlFramesCollection.h"
#include "engine/HtmlLocation.h"
#include "engine/HtmlWindow.h"
#include "engine/sim/ForeignBrowser.h"
#include "engine/sim/SimBrowser.h"
#include "framework/CFrameWnd.h"
#include "platform/Text.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ForeignWindows.h"

namespace zr::test {
namespace {

constexpr DWORD kOtherProcess = 4242;
constexpr const char* kResults = "http://lms.test/launch.htm?score=87&passed=1";

class ResultsHandBackTest : public BrowserViewFixture {
protected:
    ResultsHandBackTest() {
        Serve("http://lms.test/launch.htm", "<html><body>waiting</body></html>");
        Serve("http://lms.test/Launch.htm", "<html><body>other case</body></html>");
        Serve("http://lms.test/course.htm",
              "<html><body><iframe src='launch.htm?attempt=1'></iframe></body></html>");
        Serve(kStart, "<html><body>exam</body></html>");
    }
    // Another program's browser showing `url`, and the exam's main window put on top of it.
    std::unique_ptr<engine::sim::ForeignBrowser> OtherBrowser(const std::string& url,
                                                              const char* frameClass = "IEFrame") {
        auto other =
            std::make_unique<engine::sim::ForeignBrowser>(simEngine, frameClass, kOtherProcess);
        other->Navigate(url);
        RunFor(100);
        return other;
    }
    void ExamOnTop() { SetWindowPos(frame->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }
    static std::string Shown(const engine::sim::ForeignBrowser& other) {
        return WideToAnsi(other.browser().LocationURL());
    }
    std::string TopFrameOf(const engine::sim::ForeignBrowser& other) {
        const auto frames = other.browser().Document()->frames();
        const auto window = engine::QueryInterface<engine::HtmlWindow>(frames->item(0));
        return WideToAnsi(window->location()->toString());
    }
    bool HandBack(const std::string& results) {
        const bool redirected = app->external->SB_SetSCORMResults(results);
        RunFor(100);
        return redirected;
    }
};

TEST_F(ResultsHandBackTest, ThePageBelowTheTopWithTheSameAddressBeforeItsQueryIsRedirected) {
    Start();
    const auto other = OtherBrowser("http://lms.test/launch.htm?attempt=3");
    ExamOnTop();

    EXPECT_TRUE(HandBack(kResults));
    EXPECT_EQ(Shown(*other), kResults);
}

TEST_F(ResultsHandBackTest, AFrameOfTheOtherPageIsFoundToo) {
    Start();
    const auto other = OtherBrowser("http://lms.test/course.htm", "MozillaWindowClass");
    ExamOnTop();

    EXPECT_TRUE(HandBack(kResults));
    EXPECT_EQ(TopFrameOf(*other), kResults);
    EXPECT_EQ(Shown(*other), "http://lms.test/course.htm");
}

TEST_F(ResultsHandBackTest, AResultsAddressWithoutQueryMustEqualThePageWithoutItsQuery) {
    Start();
    const auto other = OtherBrowser("http://lms.test/launch.htm?attempt=3");
    ExamOnTop();

    EXPECT_FALSE(HandBack("http://lms.test/launch"));
    EXPECT_TRUE(HandBack("http://lms.test/launch.htm"));
    EXPECT_EQ(Shown(*other), "http://lms.test/launch.htm");
}

TEST_F(ResultsHandBackTest, NothingIsFoundForAnotherCaseTheTopWindowOrAnotherClass) {
    Start();
    const auto differentCase = OtherBrowser("http://lms.test/Launch.htm");
    const auto notABrowser = OtherBrowser("http://lms.test/launch.htm", "Notepad");
    ExamOnTop();
    EXPECT_FALSE(HandBack(kResults));

    // The matching page in front of everything, the taskbar included, is not examined.
    const auto onTop = OtherBrowser("http://lms.test/launch.htm");
    SetWindowPos(onTop->frame(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(HandBack(kResults));
    EXPECT_EQ(Shown(*onTop), "http://lms.test/launch.htm");
}

TEST_F(ResultsHandBackTest, AHungWindowOrAMissingLibraryGivesFalse) {
    Start();
    const auto other = OtherBrowser("http://lms.test/launch.htm");
    ExamOnTop();

    {
        const sim::BatonGuard guard(desktop().baton());
        desktop().foreignWindows().SetHung(other->documentWindow(), true);
    }
    EXPECT_FALSE(HandBack(kResults));
    {
        const sim::BatonGuard guard(desktop().baton());
        desktop().foreignWindows().SetHung(other->documentWindow(), false);
    }

    desktop().machine().facts().modules.missingExports.insert("oleacc.dll!ObjectFromLresult");
    EXPECT_FALSE(HandBack(kResults));
    desktop().machine().facts().modules.missingModules.insert("oleacc.dll");
    EXPECT_FALSE(HandBack(kResults));
    EXPECT_EQ(Shown(*other), "http://lms.test/launch.htm");
}

}  // namespace
}  // namespace zr::test
