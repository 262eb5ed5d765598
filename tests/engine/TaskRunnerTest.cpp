// The engine's deferred work on the desktop (its hidden window) and without one (a queue).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineDesktopFixture.h"
#include "engine/sim/QueuedTaskRunner.h"
#include "engine/sim/WindowTaskRunner.h"

namespace zr::engine::testing {
namespace {

using ::testing::ElementsAre;

class WindowTaskRunnerTest : public EngineDesktopFixture {};

TEST_F(WindowTaskRunnerTest, PostedTasksRunInOrderAndTimersOnTheDesktopsClock) {
    sim::WindowTaskRunner runner;
    std::vector<std::string> ran;
    runner.StartTimer(300, [&ran] { ran.push_back("timer 300"); });
    const UINT_PTR stopped = runner.StartTimer(200, [&ran] { ran.push_back("stopped"); });
    runner.StartTimer(100, [&ran, &runner] {
        ran.push_back("timer 100");
        runner.Post([&ran] { ran.push_back("posted by the timer"); });
    });
    runner.Post([&ran] { ran.push_back("first"); });
    runner.Post([&ran] { ran.push_back("second"); });
    runner.StopTimer(stopped);
    EXPECT_TRUE(ran.empty());

    PumpFor(150);
    EXPECT_THAT(ran, ElementsAre("first", "second", "timer 100", "posted by the timer"));
    PumpFor(500);
    EXPECT_THAT(ran,
                ElementsAre("first", "second", "timer 100", "posted by the timer", "timer 300"));
    EXPECT_FALSE(IsWindowVisible(runner.window()));
}

TEST(QueuedTaskRunner, BudgetStopsARunThatWouldNeverEnd) {
    sim::QueuedTaskRunner runner;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        runner.Post(again);
    };
    runner.Post(again);
    runner.SetBudget(25);
    runner.RunUntilIdle();
    EXPECT_EQ(runs, 25);
    EXPECT_TRUE(runner.HasPending());
}

}  // namespace
}  // namespace zr::engine::testing
