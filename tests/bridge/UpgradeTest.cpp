// The upgrade check at the end of a whole session, against a server on loopback: the question
// and its answer's rules, the stored next-check date (registry or INI file), the offer, the
// download with its progress window, the installer's start, and every way it ends early.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "app/ApplicationFixture.h"
#include "app/PlatformProbes.h"
#include "platform/Internet.h"
#include "platform/Registry.h"
#include "platform/sim/Baton.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/Window.h"
#include "platform/sim/WindowTree.h"
#include "support/RawHttpServer.h"

namespace zr::test {
namespace {

constexpr const char* kLink = "arsb:url=aHR0cHM6Ly9leGFtLmV4YW1wbGUvc3RhcnQ&lang=en";
constexpr const char* kWarning = "Part of Ardentis Zeruru's security processes";
constexpr const char* kProductKey = "Software\\Ardentis Computing\\Ardentis Zeruru";
constexpr const char* kOffer = "An update to Ardentis Zeruru player is available";
constexpr const char* kInstallerPath = "C:\\Users\\candidate\\AppData\\Local\\Temp\\asbupgrade.exe";
constexpr const char* kProgressCaption = "Ardentis Zeruru Upgrade";
constexpr std::size_t kInstallerSize = 300 * 1024;
// The session runs this long before the candidate closes it (the default machine starts on
// Saturday 7 March 2026, 10:30 local time).
constexpr std::int64_t kCloseAfterMs = 3000;

std::string Installer(std::size_t size = kInstallerSize) {
    std::string bytes(size, 'i');
    bytes.replace(0, 2, "MZ");
    return bytes;
}

class UpgradeTest : public ApplicationFixture {
protected:
    UpgradeTest() { Answer(kWarning); }

    void SetRegistry(const char* name, const std::string& text, HKEY root = HKEY_LOCAL_MACHINE) {
        desktop().machine().registry().SetValue(root, kProductKey, name,
                                                sim::RegistryValue::String(text));
    }
    std::optional<std::string> Stored(HKEY root = HKEY_LOCAL_MACHINE) {
        const auto value =
            desktop().machine().registry().Value(root, kProductKey, "Upgrade Check Date");
        if (!value) {
            return std::nullopt;
        }
        return std::string(reinterpret_cast<const char*>(value->data.data()));
    }
    // The endpoint answers `answer`; the installer, when asked for, comes as `installer`.
    void Endpoint(const std::string& answer, std::vector<RawReply> more = {}) {
        SetRegistry("Upgrade Url", server.Url("/upgrade"));
        more.insert(more.begin(), RawReply{HttpReply(200, answer)});
        server.Serve(std::move(more));
    }
    std::string Offer(const std::string& delayLine) {
        return "URL=" + server.Url("/asbupgrade.exe") + "\r\n" + delayLine;
    }
    // The candidate clicks the offer's button: a key would go wherever the focus is when it
    // comes, and the offer's answer is not what these tests are about.
    void AnswerOffer(UINT key) {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ExpectBox(
            {kOffer, std::nullopt,
             sim::BoxAnswer::ClickButton(key == VK_ESCAPE ? IDCANCEL : IDOK)});
    }
    // A session the candidate ends after a while, confirming the close; other actions may be
    // scripted after the close is.
    void ScheduleClose() { CloseMainWindowAfter(kCloseAfterMs); }
    int RunClosedSession() {
        ScheduleClose();
        return Run(kLink);
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const sim::ShownBox& box : Boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }
    bool InstallerStarted() { return !desktop().journal().EntriesFor("CreateProcessA").empty(); }
    std::optional<std::string> InstallerFile() {
        return desktop().machine().files().ReadContent(kInstallerPath);
    }
    // Looks at the progress window's caption every millisecond for `ms` after the actions
    // scripted so far; the captions seen, in order, without repeats.
    std::vector<std::string>& WatchProgressCaptions(std::int64_t ms) {
        sim::BatonGuard guard(desktop().baton());
        for (std::int64_t i = 0; i < ms; ++i) {
            desktop().user().Observe(
                [this] {
                    for (const HWND hwnd : desktop().tree().TopLevelWindows()) {
                        const sim::Window* window = desktop().tree().Find(hwnd);
                        if (window != nullptr && window->text.starts_with(kProgressCaption) &&
                            (captions.empty() || captions.back() != window->text)) {
                            captions.push_back(window->text);
                        }
                    }
                },
                1);
        }
        return captions;
    }

    RawHttpServer server;
    std::vector<std::string> captions;
};

TEST_F(UpgradeTest, AnOfferWithADelayIsDownloadedStartedAndAskedForAgainAWeekLater) {
    Endpoint(Offer("DELAY=7\r\n"), {{HttpReply(200, Installer()), 4096}});
    AnswerOffer(VK_RETURN);
    ScheduleClose();
    const std::vector<std::string>& seen = WatchProgressCaptions(2500);
    EXPECT_EQ(Run(kLink), 0);

    // The question and the download, as the servers received them.
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(
        requests[0].starts_with("POST /upgrade HTTP/1.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(
        requests[0].ends_with("\r\n\r\nPRODUCT_ID=1&LANGUAGE=en&VERSION=" + GetFileVersionText()))
        << requests[0];
    EXPECT_TRUE(requests[1].starts_with("GET /asbupgrade.exe HTTP/1.1\r\n"));

    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 3u);  // the warning, the confirmation, the offer
    EXPECT_EQ(boxes[2],
              "An update to Ardentis Zeruru player is available. The size of the update is 300Kb. "
              "Press OK to download and install.");

    // The bar ran to its end, each whole percentage once.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "Ardentis Zeruru Upgrade [100%]");
    EXPECT_GE(seen.size(), 90u);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size());

    EXPECT_EQ(InstallerFile(), Installer());
    const auto started = desktop().journal().EntriesFor("CreateProcessA");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].target.starts_with("asbupgrade.exe (pid "));
    EXPECT_EQ(started[0].after, "started:  /z\"UPGRADE\"");
    EXPECT_EQ(Stored(), "3/14/2026");
}

TEST_F(UpgradeTest, AStoredDateOfTomorrowAsksNothingUntilItsMidnight) {
    Endpoint(Offer("DELAY=0\r\n"));
    SetRegistry("Upgrade Check Date", "3/8/2026");
    // The machine's local midnight is 23:00 UTC, 13.5 hours after the run's start.
    constexpr std::int64_t kMidnight = std::int64_t{27} * 30 * 60 * 1000;
    const auto setClock = [this](std::int64_t elapsed) {
        sim::BatonGuard guard(desktop().baton());
        desktop().clock().SetTimeLimit(kMidnight + 10 * 60 * 1000);
        desktop().clock().AdvanceTo(elapsed);
    };
    setClock(0);
    RunClosedSession();  // 10:30
    setClock(kMidnight - 60 * 1000);
    Answer(kWarning);
    RunClosedSession();  // 23:59
    EXPECT_TRUE(server.requests().empty());

    setClock(kMidnight);
    Answer(kWarning);
    RunClosedSession();  // 00:00 on 8 March
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(Stored(), "3/8/2026");  // DELAY=0 stores nothing
}

// With DELAY=0 nothing is stored or offered, even with an address; without DELAY the installer
// is downloaded but not started; a negative delay asks again next time; an address later than
// the first line is read from the answer's fifth character on, which names nothing to download.
// Each answer gets a machine of its own, so that one answer's session cannot shape the next.
struct AnswerCase {
    const char* name;
    std::string delayLine;
    bool urlFirst;
    bool offered;
    std::optional<std::string> stored;
};

class UpgradeAnswerTest : public UpgradeTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UpgradeAnswerTest, TheAnswersRulesDecideWhatIsStoredOfferedAndStarted) {
    const AnswerCase& c = GetParam();
    const std::string address = "URL=" + server.Url("/asbupgrade.exe") + "\r\n";
    Endpoint(c.urlFirst ? address + c.delayLine : c.delayLine + address,
             {{HttpReply(200, Installer(4096))}});
    AnswerOffer(VK_RETURN);
    RunClosedSession();
    EXPECT_EQ(Boxes().size() == 3, c.offered);  // the warning, the confirmation, the offer
    EXPECT_EQ(Stored(), c.stored);
    // Only an answer with a positive or negative delay starts what it downloaded.
    EXPECT_EQ(InstallerStarted(), c.offered && !c.delayLine.empty());
    const std::vector<sim::Failure> failures = desktop().Failures();
    EXPECT_TRUE(failures.empty()) << failures.front().text;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UpgradeAnswerTest,
    ::testing::Values(AnswerCase{"DelayZero", "DELAY=0\r\n", true, false, std::nullopt},
                      AnswerCase{"NoDelay", "", true, true, std::nullopt},
                      AnswerCase{"NegativeDelay", "DELAY=-3\r\n", true, true, std::nullopt},
                      AnswerCase{"HugeDelay", "DELAY=99999999999\r\n", true, true, "12/31/9999"},
                      AnswerCase{"UrlLater", "DELAY=7\r\n", false, false, "3/14/2026"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(UpgradeTest, DecliningTheOfferKeepsTheDateAndDownloadsNothing) {
    Endpoint(Offer("DELAY=7\r\n"), {{HttpReply(200, Installer())}});
    desktop().machine().files().WriteContent(kInstallerPath, "an old installer");
    AnswerOffer(VK_ESCAPE);
    RunClosedSession();
    EXPECT_EQ(Stored(), "3/14/2026");
    EXPECT_EQ(InstallerFile(), std::nullopt);  // deleted before the offer
    EXPECT_FALSE(InstallerStarted());
}

TEST_F(UpgradeTest, ADroppedDownloadIsAnInternetErrorAndLeavesNothingBehind) {
    std::string dropped = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kInstallerSize) +
                          "\r\n\r\n" + Installer().substr(0, 100 * 1024);
    Endpoint(Offer("DELAY=7\r\n"), {{dropped, 4096}});
    AnswerOffer(VK_RETURN);
    RunClosedSession();
    EXPECT_FALSE(InstallerStarted());
    EXPECT_EQ(InstallerFile(), std::nullopt);
    EXPECT_EQ(Stored(), std::nullopt);  // the next exit asks again
}

TEST_F(UpgradeTest, EscapeCancelsTheDownloadAndRemovesThePartialFile) {
    Endpoint(Offer("DELAY=7\r\n"), {{HttpReply(200, Installer(2 * 1024 * 1024)), 4096}});
    AnswerOffer(VK_RETURN);
    ScheduleClose();
    {
        // Half-way through the download the candidate clicks the progress window (in the
        // middle of the screen) and presses Escape.
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ClickAt({960, 540}, 1500);
        desktop().user().PressKey(VK_ESCAPE, 50);
    }
    Run(kLink);
    EXPECT_FALSE(InstallerStarted());
    EXPECT_EQ(InstallerFile(), std::nullopt);
    EXPECT_EQ(Stored(), std::nullopt);  // deleted when the download began
}

TEST_F(UpgradeTest, AnInternetErrorDeletesTheStoredDate) {
    SetRegistry("Upgrade Check Date", "3/1/2026");
    SetRegistry("Upgrade Url", "http://exam.example/upgrade");  // a host nobody answers for
    server.Serve({});
    RunClosedSession();
    EXPECT_EQ(Stored(), std::nullopt);

    // An error page is no installer.
    RawHttpServer errorServer;
    SetRegistry("Upgrade Url", errorServer.Url("/upgrade"));
    errorServer.Serve({{HttpReply(200, "URL=" + errorServer.Url("/x") + "\r\nDELAY=7\r\n")},
                       {HttpReply(404, "MZ not found")}});
    Answer(kWarning);
    RunClosedSession();
    EXPECT_EQ(errorServer.requests().size(), 2u);
    EXPECT_EQ(Stored(), std::nullopt);
    EXPECT_EQ(Boxes().size(), 4u);  // no offer
}

TEST_F(UpgradeTest, OfflineOrUnconfiguredTheExitGoesOnWithoutAWord) {
    server.Serve({});
    SetRegistry("Upgrade Check Date", "3/1/2026");
    // No "Upgrade Url", then one that is no web address, then the machine offline.
    EXPECT_EQ(RunClosedSession(), 0);
    SetRegistry("Upgrade Url", "file:///C:/setup.exe");
    Answer(kWarning);
    EXPECT_EQ(RunClosedSession(), 0);
    SetRegistry("Upgrade Url", server.Url("/upgrade"));
    desktop().machine().facts().internet.connected = false;
    Answer(kWarning);
    EXPECT_EQ(RunClosedSession(), 0);
    desktop().machine().facts().internet.connected = true;
    desktop().machine().facts().internet.attemptConnectFailure = ERROR_INTERNET_DISCONNECTED;
    Answer(kWarning);
    EXPECT_EQ(RunClosedSession(), 0);

    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(Stored(), "3/1/2026");
    EXPECT_EQ(Boxes().size(), 8u);  // the warnings and the confirmations only
    EXPECT_TRUE(LastRunLines().back().starts_with("Exit "));
}

TEST_F(UpgradeTest, WhereTheRegistryIsRefusedTheIniFileKeepsTheDate) {
    sim::RegistryStore& registry = desktop().machine().registry();
    registry.SetValue(HKEY_LOCAL_MACHINE, kProductKey, "Upgrade Url",
                      sim::RegistryValue::String(server.Url("/upgrade")));
    // The product key can be read but not written, under either root, nor created.
    registry.RefuseAccess(HKEY_LOCAL_MACHINE, kProductKey, KEY_SET_VALUE);
    registry.RefuseAccess(HKEY_CURRENT_USER, "Software", KEY_SET_VALUE | KEY_CREATE_SUB_KEY);
    desktop().machine().files().SetFolderWritable("C:\\Windows", true);
    server.Serve({{HttpReply(200, "DELAY=7\r\n")}});
    RunClosedSession();
    EXPECT_EQ(desktop().machine().files().ReadContent("C:\\Windows\\AS.ini"),
              "[Auto Upgrade]\r\nUpgrade Check Date=3/14/2026\r\n");

    // The next exit the same day reads it there and asks nothing.
    Answer(kWarning);
    RunClosedSession();
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace zr::test
