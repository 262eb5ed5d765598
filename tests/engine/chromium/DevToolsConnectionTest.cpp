// The connection against a stand-in for the browser on the other end of a real pipe: answers
// find their commands, events wait for the engine's turn unless urgent, and a browser that is
// slow, silent or gone never holds the engine up.
#include "engine/chromium/DevToolsConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zr::engine::chromium {
namespace {

using namespace std::chrono_literals;

// Each test gets a connection on one end of a real pipe pair and a DevToolsPipe writing and
// reading as the browser on the other. The handler's first function marks only messages whose
// method equals urgentMethod as urgent. The second records each event it is handed, tagging those
// that arrive while a Call is still running.
class DevToolsConnectionTest : public ::testing::Test {
protected:
    DevToolsConnectionTest() {
        int ours = -1;
        int theirs = -1;
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(OpenPipePair(ours, theirs));
        m_ours = ours;
        m_theirs = theirs;
        connection = std::make_unique<DevToolsConnection>(m_ours);
        browser = std::make_unique<DevToolsPipe>(m_theirs);
        connection->SetEventHandler(
            [this](const DevToolsMessage& message) { return message.method == urgentMethod; },
            [this](const DevToolsMessage& message) {
                // The " (in call)" suffix lets a test tell an urgent event handled inside Call
                // from one handled later by DispatchQueued.
                events.push_back(message.method + (connection->InCall() ? " (in call)" : ""));
            });
    }
    // Both objects that use the pipe ends are destroyed before the ends themselves are closed.
    ~DevToolsConnectionTest() override {
        connection.reset();
        browser.reset();
        ClosePipeEnd(m_ours);
        ClosePipeEnd(m_theirs);
    }

    // What the browser writes, as it would write it.
    void BrowserSends(const Json& message) { ASSERT_TRUE(browser->Write(message.dump())); }
    // The browser has gone: its end closes.
    void BrowserExits() {
        browser.reset();
        ClosePipeEnd(m_theirs);
        // Marked -1 so that the destructor does not pass this already closed end to ClosePipeEnd
        // again.
        m_theirs = -1;
    }
    Json NextCommand() {
        // Reads the next command the connection wrote, waiting up to five seconds. If nothing
        // comes, the result is a default Json, so the field checks on it fail instead of hanging.
        const auto text = browser->Next(DevToolsPipe::Clock::now() + 5s);
        return text ? Json::parse(*text) : Json();
    }

    std::unique_ptr<DevToolsConnection> connection;
    std::unique_ptr<DevToolsPipe> browser;
    std::vector<std::string> events;
    // A paused request holds the page until the host answers it, so this method is the one handled
    // even inside a Call.
    std::string urgentMethod = "Fetch.requestPaused";

private:
    int m_ours = -1;
    int m_theirs = -1;
};

// The event and the answer are both written before the call. Call takes the answer with id 1,
// while the event is only queued until DispatchQueued runs.
TEST_F(DevToolsConnectionTest, ACallGetsItsAnswerWhileEventsWaitForTheEnginesTurn) {
    // The answers are already on their way when the commands go out (ids count from one).
    BrowserSends({{"method", "Page.frameNavigated"}, {"params", Json::object()}});
    BrowserSends({{"id", 1}, {"result", {{"targetId", "T"}}}});
    const CommandResult result =
        connection->Call("", "Target.createTarget", Json{{"url", "about:blank"}}, 5s);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(StringField(result.value, "targetId"), "T");
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(connection->HasQueued());
    connection->DispatchQueued();
    EXPECT_EQ(events, (std::vector<std::string>{"Page.frameNavigated"}));

    // The command is read only after Call has returned; the pipe holds it meanwhile. An empty
    // session name leaves out the "sessionId" field.
    const Json sent = NextCommand();
    EXPECT_EQ(sent["id"], 1);
    EXPECT_EQ(sent["method"], "Target.createTarget");
    EXPECT_FALSE(sent.contains("sessionId"));
    // A page's command names its session.
    connection->Send("S1", "Page.enable", Json::object());
    EXPECT_EQ(NextCommand()["sessionId"], "S1");
}

// Page.loadEventFired arrives first but is not urgent, so it waits. Fetch.requestPaused is handled
// inside the call, and the error object's "message" becomes result.error with status Error.
TEST_F(DevToolsConnectionTest, UrgentEventsAreHandledInsideACallAndErrorsComeBackAsErrors) {
    BrowserSends({{"method", "Page.loadEventFired"}, {"params", Json::object()}});
    BrowserSends({{"method", "Fetch.requestPaused"}, {"params", Json::object()}});
    BrowserSends({{"id", 1}, {"error", {{"code", -32000}, {"message", "No target"}}}});
    const CommandResult result = connection->Call("S", "Runtime.evaluate", Json::object(), 5s);
    EXPECT_EQ(result.status, CommandResult::Status::Error);
    EXPECT_EQ(result.error, "No target");
    // The page waiting for the host was answered at once; the rest waits, in its order.
    EXPECT_EQ(events, (std::vector<std::string>{"Fetch.requestPaused (in call)"}));
    connection->DispatchQueued();
    EXPECT_EQ(events.back(), "Page.loadEventFired");
}

// The arrival observer sees every message as it is read, before any queueing. Call checks givesUp
// while waiting, so once Page.frameStartedNavigating has arrived it returns GivenUp without an
// answer.
TEST_F(DevToolsConnectionTest, ACallGivesUpWhenItsConditionComesAndEveryEventIsSeenOnArrival) {
    std::vector<std::string> arrived;
    bool navigating = false;
    connection->SetArrivalObserver([&](const DevToolsMessage& message) {
        arrived.push_back(message.method);
        navigating = navigating || message.method == "Page.frameStartedNavigating";
    });
    const auto givesUp = [&] { return navigating; };
    BrowserSends({{"method", "Page.loadEventFired"}});
    BrowserSends({{"method", "Page.frameStartedNavigating"}});
    const CommandResult given =
        connection->Call("S", "Runtime.evaluate", Json::object(), 5s, givesUp);
    EXPECT_EQ(given.status, CommandResult::Status::GivenUp);
    EXPECT_EQ(arrived,
              (std::vector<std::string>{"Page.loadEventFired", "Page.frameStartedNavigating"}));
    // Seen on arrival, handled in their turn, in their order.
    EXPECT_TRUE(events.empty());
    connection->DispatchQueued();
    EXPECT_EQ(events,
              (std::vector<std::string>{"Page.loadEventFired", "Page.frameStartedNavigating"}));

    // The answer given up on finds no call when it comes.
    navigating = false;
    // The abandoned call used id 1, so its late answer matches nothing and is dropped. The next
    // call, id 2, gets "late": false, and BoolField's default of true shows the field really was
    // read.
    BrowserSends({{"id", 1}, {"result", {{"late", true}}}});
    BrowserSends({{"id", 2}, {"result", {{"late", false}}}});
    const CommandResult next =
        connection->Call("S", "Runtime.evaluate", Json::object(), 5s, givesUp);
    ASSERT_TRUE(next.ok());
    EXPECT_FALSE(BoolField(next.value, "late", true));
    // An answer that has come is the call's, the condition holding or not.
    navigating = true;
    // Here the answer is already in the pipe, so the call returns it even though givesUp holds.
    BrowserSends({{"id", 3}, {"result", {{"value", 3}}}});
    EXPECT_TRUE(connection->Call("S", "Runtime.evaluate", Json::object(), 5s, givesUp).ok());
}

// Handlers of Send run from the queue in the order their answers arrive. Id 2 answers before id 1,
// so "B bad" comes before "A ", and the answer to id 99, which matches no command, is dropped.
TEST_F(DevToolsConnectionTest, SentCommandsAnswerThroughTheQueueInOrder) {
    std::vector<std::string> answers;
    connection->Send("", "A", Json::object(),
                     [&](const CommandResult& r) { answers.push_back("A " + r.error); });
    connection->Send("", "B", Json::object(),
                     [&](const CommandResult& r) { answers.push_back("B " + r.error); });
    BrowserSends({{"id", 2}, {"error", {{"message", "bad"}}}});
    BrowserSends({{"method", "Page.loadEventFired"}});
    BrowserSends({{"id", 1}, {"result", Json::object()}});
    // An answer nobody waits for is dropped.
    BrowserSends({{"id", 99}, {"result", Json::object()}});
    const auto deadline = DevToolsConnection::Clock::now() + 5s;
    // Pump reads until the deadline and DispatchQueued runs the queued handlers and events. The
    // five-second deadline bounds the loop if an answer never comes.
    while (answers.size() < 2 && DevToolsConnection::Clock::now() < deadline) {
        connection->Pump(deadline);
        connection->DispatchQueued();
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"B bad", "A "}));
    EXPECT_EQ(events, (std::vector<std::string>{"Page.loadEventFired"}));
}

// A 50 ms limit must end the call well within two seconds. The late answer to id 1 is then dropped
// instead of being taken by the next call, id 2.
TEST_F(DevToolsConnectionTest, ASilentBrowserTimesOutAndItsLateAnswerReachesNoLaterCall) {
    const auto started = DevToolsConnection::Clock::now();
    const CommandResult silent = connection->Call("", "Browser.getVersion", Json::object(), 50ms);
    EXPECT_EQ(silent.status, CommandResult::Status::TimedOut);
    EXPECT_LT(DevToolsConnection::Clock::now() - started, 2s);
    BrowserSends({{"id", 1}, {"result", {{"late", true}}}});
    BrowserSends({{"id", 2}, {"result", {{"late", false}}}});
    const CommandResult next = connection->Call("", "Browser.getVersion", Json::object(), 5s);
    ASSERT_TRUE(next.ok());
    EXPECT_FALSE(BoolField(next.value, "late", true));
}

// Once the browser's end is closed, Call returns Closed and the still pending Send's handler
// receives Closed on the next DispatchQueued. A Send made afterwards fails at once, and its
// handler also runs on DispatchQueued, giving two answers.
TEST_F(DevToolsConnectionTest, ABrowserThatExitsEndsCallsAndFailsWhatWaits) {
    std::vector<CommandResult::Status> answers;
    connection->Send("", "Page.navigate", Json::object(),
                     [&](const CommandResult& r) { answers.push_back(r.status); });
    BrowserExits();
    const CommandResult result = connection->Call("", "Browser.getVersion", Json::object(), 5s);
    EXPECT_EQ(result.status, CommandResult::Status::Closed);
    EXPECT_TRUE(connection->Closed());
    connection->DispatchQueued();
    EXPECT_EQ(answers, (std::vector<CommandResult::Status>{CommandResult::Status::Closed}));
    // Later commands fail at once, their handlers too.
    connection->Send("", "Page.reload", Json::object(),
                     [&](const CommandResult& r) { answers.push_back(r.status); });
    connection->DispatchQueued();
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(DevToolsConnectionTest, AMessageLargerThanOneReadArrivesWhole) {
    // A 300 KiB payload, meant to span several reads, that must be joined back into one message.
    const std::string picture(300 * 1024, 'A');
    BrowserSends({{"id", 1}, {"result", {{"data", picture}}}});
    const CommandResult result = connection->Call("", "Page.captureScreenshot", Json::object(), 5s);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(StringField(result.value, "data").size(), picture.size());
}

}  // namespace
}  // namespace zr::engine::chromium
