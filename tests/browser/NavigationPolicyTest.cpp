// The navigation policy's two lists: refused and pass-through addresses, matched in the
// lower-cased part before the first "?".
#include <gtest/gtest.h>

#include "browser/NavigationPolicy.h"

namespace zr {
namespace {

struct PolicyCase {
    const char* url;
    bool refused;
    bool passThrough;
};

constexpr PolicyCase kCases[] = {
    {"mailto:tutor@exam.test", true, false},
    {"MAILTO:tutor@exam.test", true, false},
    {"MaIlTo:tutor@exam.test", true, false},
    // A "mailto:" in the query is data.
    {"http://exam.test/next.htm?contact=mailto:tutor@exam.test", false, false},
    {"about:blank", false, true},
    {"javascript:void(0)", false, true},
    {"JavaScript:alert(1)", false, true},
    // A service name anywhere before the query, whatever the host.
    {"http://exam.test/proxy/mathglyph-cdn.net/x.js", false, true},
    {"https://cdn.LectureStream-Video.com/v/1", false, true},
    {"http://readaloud-assist.org/", false, true},
    {"http://exam.test/page.htm?next=about:blank", false, false},
    // The refused test wins over the pass-through one.
    {"javascript:mailto:x", true, true},
    {"?mailto:x", false, false},
    {"", false, false},
    {"http://exam.test/start.htm", false, false},
};

TEST(NavigationPolicyTest, EachAddressIsRefusedPassedOrLeftToTheHeaders) {
    for (const PolicyCase& c : kCases) {
        EXPECT_EQ(IsRefusedURL(c.url), c.refused) << c.url;
        EXPECT_EQ(IsPassThroughURL(c.url), c.passThrough) << c.url;
    }
}

TEST(NavigationPolicyTest, TheListsHoldLowerCaseEntriesInTheirOrder) {
    ASSERT_EQ(PassThroughUrlList.size(), 5u);
    EXPECT_EQ(PassThroughUrlList[0], "about:blank");
    EXPECT_EQ(PassThroughUrlList[1], "javascript:");
    for (const std::string_view entry : PassThroughUrlList) {
        for (const char c : entry) {
            EXPECT_FALSE(c >= 'A' && c <= 'Z') << entry;
        }
    }
}

}  // namespace
}  // namespace zr
