#include "app/KeyValuePairs.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

using Pairs = std::map<std::string, std::string>;

TEST(ParseKeyValuePairsTest, SplitsOnTheSeparatorAndHonoursQuotes) {
    Pairs pairs;
    EXPECT_EQ(ParseKeyValuePairs(pairs, "p=1 q=\"x y\" r=3", ' '), 3);
    EXPECT_EQ(pairs, (Pairs{{"p", "1"}, {"q", "x y"}, {"r", "3"}}));

    pairs.clear();
    EXPECT_EQ(ParseKeyValuePairs(pairs, "p=1&q=2", '&'), 2);
    EXPECT_EQ(pairs, (Pairs{{"p", "1"}, {"q", "2"}}));
}

TEST(ParseKeyValuePairsTest, CountsARepeatedKeyEachTimeAndKeepsTheLastValue) {
    Pairs pairs;
    EXPECT_EQ(ParseKeyValuePairs(pairs, "p=1&p=2", '&'), 2);
    EXPECT_EQ(pairs, (Pairs{{"p", "2"}}));
}

TEST(ParseKeyValuePairsTest, TrimsKeysAndValuesAndComparesKeysExactly) {
    Pairs pairs;
    EXPECT_EQ(ParseKeyValuePairs(pairs, "  Url =  a b  & url=c\t", '&'), 2);
    EXPECT_EQ(pairs, (Pairs{{"Url", "a b"}, {"url", "c"}}));
}

TEST(ParseKeyValuePairsTest, AValueWithoutItsEndStaysToBeScanned) {
    Pairs pairs;
    // No "&" after "b c=d": the value is the whole rest, and "c=d" inside it is read again.
    EXPECT_EQ(ParseKeyValuePairs(pairs, "a=b c=d", '&'), 2);
    EXPECT_EQ(pairs, (Pairs{{"a", "b c=d"}, {"b c", "d"}}));

    pairs.clear();
    EXPECT_EQ(ParseKeyValuePairs(pairs, "q=\"open quote", ' '), 1);
    EXPECT_EQ(pairs, (Pairs{{"q", "open quote"}}));
}

TEST(ParseKeyValuePairsTest, TextWithoutEqualsSignStoresNothing) {
    Pairs pairs;
    EXPECT_EQ(ParseKeyValuePairs(pairs, "", '&'), 0);
    EXPECT_EQ(ParseKeyValuePairs(pairs, "no pairs & here", '&'), 0);
    EXPECT_TRUE(pairs.empty());
    EXPECT_EQ(ParseKeyValuePairs(pairs, "==", '&'), 2);  // empty keys and values still count
    EXPECT_EQ(pairs, (Pairs{{"", ""}}));
}

}  // namespace
}  // namespace zr
