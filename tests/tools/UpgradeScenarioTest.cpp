// The upgrade at exit as a scenario runs it against the reference server's upgrade endpoint:
// the whole offer, download and start, the second exit that asks nothing, and a download whose
// connection drops part-way.
#include <gtest/gtest.h>

#include "lib/Scenario.h"
#include "lib/ScenarioRunner.h"
#include "lib/UpgradeEndpoint.h"
#include "resources/Resources.h"
#include "tools/ScenarioFiles.h"

namespace zr::tools {
namespace {

std::vector<const sim::JournalEntry*> Entries(const Transcript& transcript, const std::string& call,
                                              const std::string& target = {}) {
    std::vector<const sim::JournalEntry*> found;
    for (const sim::JournalEntry& entry : transcript.journal) {
        if (entry.call == call && entry.target.find(target) != std::string::npos) {
            found.push_back(&entry);
        }
    }
    return found;
}

// The program's four-part version, as the browser sends it with its question.
std::string VersionText() {
    const resources::FileVersion version = resources::GetFileVersion();
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.build) + "." + std::to_string(version.revision);
}

std::size_t CountLines(const Transcript& transcript, const std::string& prefix) {
    std::size_t count = 0;
    for (const std::string& line : transcript.logLines) {
        count += line.size() > 9 && line.substr(9).starts_with(prefix) ? 1 : 0;
    }
    return count;
}

TEST(UpgradeScenario, TheOfferIsDownloadedStartedAndNotAskedForAgainTheSameDay) {
    const Transcript transcript = RunScenario(ParseScenario(ScenarioFile("upgrade-at-exit.json")));
    EXPECT_TRUE(transcript.failures.empty());
    EXPECT_EQ(transcript.exitCode, 0);
    EXPECT_EQ(CountLines(transcript, "Exit "), 2u);  // both sessions ended

    // One question, one download: the second session asked nothing.
    ASSERT_EQ(transcript.serverRequests.size(), 4u);  // two start pages among them
    std::vector<std::string> upgrade;
    for (const std::string& line : transcript.serverRequests) {
        if (!line.starts_with("GET /start.htm")) {
            upgrade.push_back(line);
        }
    }
    EXPECT_EQ(upgrade,
              (std::vector<std::string>{
                  "POST /upgrade: upgrade check: PRODUCT_ID=1&LANGUAGE=en&VERSION=" + VersionText(),
                  "GET /asbupgrade.exe: installer: 307200 of 307200 bytes"}));

    // The warning, the offer with the size in kilobytes, the second session's warning.
    ASSERT_EQ(transcript.boxes.size(), 3u);
    EXPECT_EQ(transcript.boxes[1].text,
              "An update to Ardentis Zeruru player is available. The size of the update is 300Kb. "
              "Press OK to download and install.");

    // The progress window under way, its caption the whole percentage.
    ASSERT_EQ(transcript.windows.size(), 1u);
    bool progressShown = false;
    for (const std::string& line : transcript.windows[0].lines) {
        progressShown =
            progressShown || line.find("\"Ardentis Zeruru Upgrade [") != std::string::npos;
    }
    EXPECT_TRUE(progressShown) << transcript.windows[0].lines.at(0);
    // It ran to its end: the journal names the window with its last caption as it goes.
    EXPECT_EQ(Entries(transcript, "DestroyWindow", "\"Ardentis Zeruru Upgrade [100%]\"").size(),
              2u);  // hidden, then destroyed

    // The installer saved whole in the temporary folder, then started with its command line,
    // and the next check a week ahead.
    const auto created = Entries(transcript, "CreateFileA", "asbupgrade.exe");
    ASSERT_EQ(created.size(), 1u);
    const auto started = Entries(transcript, "CreateProcessA", "asbupgrade.exe");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->after, "started:  /z\"UPGRADE\"");
    EXPECT_GT(started[0]->timeMs, created[0]->timeMs);
    const auto dates = Entries(transcript, "RegSetValueExA", "Upgrade Check Date");
    ASSERT_FALSE(dates.empty());
    EXPECT_EQ(dates.back()->after, "REG_SZ \"3/14/2026\"");
}

TEST(UpgradeScenario, AConnectionDroppedPartWayNeverStartsTheInstaller) {
    Scenario scenario = ParseScenario(ScenarioFile("upgrade-at-exit.json"));
    scenario.server->upgrade->dropAfterBytes = 150 * 1024;
    scenario.laterSessions.clear();
    scenario.actions.clear();
    const Transcript transcript = RunScenario(scenario);
    EXPECT_TRUE(transcript.failures.empty());
    EXPECT_EQ(transcript.serverRequests.back(),
              "GET /asbupgrade.exe: installer: 153600 of 307200 bytes");
    EXPECT_TRUE(Entries(transcript, "CreateProcessA").empty());
    // The partial file is gone (the journal shows a deletion only of a file that was there, so
    // not the one before the offer), and so is the stored date: the next exit asks again.
    const auto created = Entries(transcript, "CreateFileA", "asbupgrade.exe");
    const auto deleted = Entries(transcript, "DeleteFileA", "asbupgrade.exe");
    ASSERT_EQ(created.size(), 1u);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_GT(deleted[0], created[0]);  // later in the journal
    EXPECT_FALSE(Entries(transcript, "RegDeleteValueA", "Upgrade Check Date").empty());
    EXPECT_EQ(CountLines(transcript, "Exit "), 1u);
}

TEST(UpgradeEndpoint, AnswersWithTheAddressAndTheDelayAndStandsInForAnExecutable) {
    EXPECT_EQ(UpgradeAnswerText("http://127.0.0.1:9/asbupgrade.exe", 7),
              "URL=http://127.0.0.1:9/asbupgrade.exe\r\nDELAY=7\r\n");
    EXPECT_EQ(UpgradeAnswerText("http://h/x", std::nullopt), "URL=http://h/x\r\n");
    const std::string installer = MakeStandInInstaller(307200);
    EXPECT_EQ(installer.size(), 307200u);
    EXPECT_TRUE(installer.starts_with("MZ"));
    EXPECT_EQ(MakeStandInInstaller(1), "M");
}

TEST(UpgradeScenario, TheFormatReadsTheEndpointTheMachinesConnectionAndLaterSessions) {
    const Scenario scenario = ParseScenario(R"({
      "machine": {"internet": {"connected": false, "attemptConnectFailure": 12163}},
      "server": {"upgrade": {"installerBytes": 10, "delay": -2, "dropAfterBytes": 4}},
      "laterSessions": [{"afterMs": 5, "user": {"actions": [{"afterMs": 1, "type": "a"}]}}, {}]
    })");
    EXPECT_FALSE(scenario.facts.internet.connected);
    EXPECT_EQ(scenario.facts.internet.attemptConnectFailure, 12163u);
    ASSERT_TRUE(scenario.server->upgrade.has_value());
    EXPECT_EQ(scenario.server->upgrade->installer.size(), 10u);
    EXPECT_EQ(scenario.server->upgrade->delayDays, -2);
    EXPECT_EQ(scenario.server->upgrade->dropAfterBytes, 4u);
    ASSERT_EQ(scenario.laterSessions.size(), 2u);
    EXPECT_EQ(scenario.laterSessions[0].afterMs, 5);
    EXPECT_EQ(scenario.laterSessions[0].actions.size(), 1u);

    const auto errorOf = [](const char* json) {
        try {
            ParseScenario(json);
        } catch (const ScenarioError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(errorOf(R"({"server": {"upgrade": {"delay": "soon"}}})").find("server.upgrade.delay"),
              std::string::npos);
    EXPECT_NE(errorOf(R"({"laterSessions": [{"launch": "x"}]})").find("unknown field \"launch\""),
              std::string::npos);
    EXPECT_NE(errorOf(R"({"machine": {"internet": {"offline": true}}})").find("machine.internet"),
              std::string::npos);
}

}  // namespace
}  // namespace zr::tools
