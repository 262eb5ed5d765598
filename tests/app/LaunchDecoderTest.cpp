#include "app/LaunchDecoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/EncipheredText.h"
#include "app/LaunchKeys.h"
#include "app/Rc4.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

using testing::Rc4Text;
using testing::UpperHex;

TEST(Rc4Test, MatchesPublishedVectors) {
    EXPECT_EQ(UpperHex(Rc4Text("Plaintext", "Key")), "BBF316E8D940AF0AD3");
    EXPECT_EQ(UpperHex(Rc4Text("pedia", "Wiki")), "1021BF0420");
    EXPECT_EQ(UpperHex(Rc4Text("Attack at dawn", "Secret")), "45A01F645FC35B383552544B9BF5");
    EXPECT_EQ(Rc4Text(Rc4Text("round trip", "Secret"), "Secret"), "round trip");
}

TEST(LaunchKeysTest, TableHasTheAgreedShape) {
    const std::size_t lengths[] = {60, 57, 62, 62, 59, 55, 60, 68, 59, 58};
    ASSERT_EQ(LaunchKeys().size(), 10u);
    for (std::size_t i = 0; i < LaunchKeys().size(); ++i) {
        EXPECT_EQ(LaunchKeys()[i].size(), lengths[i]) << "key " << i;
        for (const char c : LaunchKeys()[i]) {
            EXPECT_TRUE(c > 0x20 && c < 0x7F) << "key " << i << " holds a non-printable byte";
        }
    }
}

TEST(DecodeHexadecimalTest, FollowsThePairRules) {
    struct Case {
        std::string text;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"414243", "ABC", "upper-case pairs"},
        {"4142434", "ABC", "a trailing odd character is ignored"},
        {"41a243", "A", "a lower-case letter first in a pair stops decoding"},
        {"4a42",
         std::string("\x04"
                     "B",
                     2),
         "a second character that is no digit gives the first alone"},
        {"4142\r\n4344", "AB", "a line end ends the payload"},
        {"00FF00", std::string("\x00\xFF\x00", 3), "zero bytes are bytes like any other"},
        {"", "", "empty"},
        {"G0", "", "a non-digit at the start"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeHexadecimal(c.text), c.bytes) << c.why;
    }
}

TEST(LaunchDecoderTest, DecipheresWithTheKeyAtTheIndex) {
    const std::string plain = "https://exam.example.org/";
    for (int index = 0; index < 10; ++index) {
        const std::string hex =
            UpperHex(Rc4Text(plain, LaunchKeys()[static_cast<std::size_t>(index)]));
        EXPECT_EQ(CLaunchDecoder().Decode(hex, index), plain) << "key " << index;
    }
    EXPECT_NE(CLaunchDecoder().Decode(UpperHex(Rc4Text(plain, LaunchKeys()[2])), 3), plain);
}

TEST(LaunchDecoderTest, RefusesAnIndexOutsideTheTable) {
    EXPECT_THROW(CLaunchDecoder().Decode("41", 10), std::invalid_argument);
    EXPECT_THROW(CLaunchDecoder().Decode("41", -1), std::invalid_argument);
}

class DecodeBase64UrlTest : public ::testing::Test {
protected:
    sim::Desktop m_desktop;
};

TEST_F(DecodeBase64UrlTest, AcceptsUrlSafeTextWithOrWithoutPadding) {
    std::string result;
    ASSERT_TRUE(DecodeBase64Url("aHR0cDovL3guZXhhbXBsZS8_YT0-", result));
    EXPECT_EQ(result, "http://x.example/?a=>");
    ASSERT_TRUE(DecodeBase64Url("YWI", result));  // remainder 3: one "=" appended
    EXPECT_EQ(result, "ab");
    ASSERT_TRUE(DecodeBase64Url("YQ", result));  // remainder 2: "==" appended
    EXPECT_EQ(result, "a");
    ASSERT_TRUE(DecodeBase64Url("YQ==", result));
    EXPECT_EQ(result, "a");
}

TEST_F(DecodeBase64UrlTest, EndsTheResultAtTheFirstZeroByte) {
    std::string result;
    ASSERT_TRUE(DecodeBase64Url("YQBi", result));  // "a", zero, "b"
    EXPECT_EQ(result, "a");
}

TEST_F(DecodeBase64UrlTest, RejectsWhatThePlatformRejects) {
    std::string result = "unchanged";
    EXPECT_FALSE(DecodeBase64Url("a", result));  // one character cannot hold a byte
    EXPECT_FALSE(DecodeBase64Url("ab!d", result));
    EXPECT_FALSE(DecodeBase64Url(std::string("YW\0J", 4), result));
    EXPECT_FALSE(DecodeBase64Url("YQ=a", result));
    EXPECT_EQ(result, "unchanged");
}

}  // namespace
}  // namespace zr
