#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

TEST(RandomNumbersTest, FollowsTheMicrosoftRuntimeFromSeedOne) {
    sim::Desktop desktop;
    for (const int expected : {41, 18467, 6334, 26500, 19169}) {
        EXPECT_EQ(rand(), expected);
    }
}

TEST(RandomNumbersTest, SrandRestartsTheSequence) {
    sim::Desktop desktop;
    srand(1);
    EXPECT_EQ(rand(), 41);
    srand(12345);
    const int first = rand();
    srand(12345);
    EXPECT_EQ(rand(), first);
    EXPECT_NE(first, 41);
}

TEST(RandomNumbersTest, EveryDesktopStartsAfresh) {
    {
        sim::Desktop desktop;
        rand();
        rand();
    }
    sim::Desktop desktop;
    EXPECT_EQ(rand(), 41);
}

}  // namespace
}  // namespace zr
