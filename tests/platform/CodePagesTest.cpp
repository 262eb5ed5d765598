#include <gtest/gtest.h>

#include <string>

#include "platform/Kernel.h"
#include "platform/Text.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

class CodePagesTest : public ::testing::Test {
protected:
    sim::Desktop desktop;
};

TEST_F(CodePagesTest, AnsiHighControlRangeMapsAsWindows1252) {
    struct Mapping {
        unsigned char byte;
        char16_t unit;
    };
    // The printable characters Windows-1252 puts where Latin-1 has control characters, and the
    // five undefined bytes that Windows passes through as control characters.
    constexpr Mapping kMappings[] = {{0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x85, 0x2026},
                                     {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8E, 0x017D}, {0x91, 0x2018},
                                     {0x92, 0x2019}, {0x93, 0x201C}, {0x96, 0x2013}, {0x97, 0x2014},
                                     {0x99, 0x2122}, {0x9C, 0x0153}, {0x9F, 0x0178}, {0x81, 0x0081},
                                     {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
                                     {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0x7F, 0x007F}};
    for (const Mapping& mapping : kMappings) {
        const char byte = static_cast<char>(mapping.byte);
        char16_t unit = 0;
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1), 1);
        EXPECT_EQ(unit, mapping.unit) << std::hex << int{mapping.byte};
        char back = 0;
        BOOL usedDefault = TRUE;
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &mapping.unit, 1, &back, 1, nullptr, &usedDefault),
                  1);
        EXPECT_EQ(static_cast<unsigned char>(back), mapping.byte);
        EXPECT_EQ(usedDefault, FALSE);
    }

    // Every byte survives the round trip.
    std::string all;
    for (int byte = 1; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
}

TEST_F(CodePagesTest, UnmappableTextBecomesTheDefaultCharacter) {
    const std::u16string wide = u"a\u0100b\u0080\U0001F600";
    EXPECT_EQ(WideToAnsi(wide), "a?b???");  // U+0080 is not a Windows-1252 character
    char text[16] = {};
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                           text, sizeof text, "#", &usedDefault);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), "a#b###");
    EXPECT_EQ(usedDefault, TRUE);
}

TEST_F(CodePagesTest, SizeQueriesAndShortBuffersFollowWindows) {
    // With -1 the terminating zero is converted and counted.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
    char16_t wide[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 4), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");

    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", -1, nullptr, 0, nullptr, nullptr), 3);
    char narrow[2];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", 1, narrow, 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 3, wide, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MultiByteToWideChar(437, 0, "abc", 3, wide, 4), 0);  // no other code page here
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CodePagesTest, Utf8DecodesAndReplacesIllFormedSequences) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // A, e acute, euro, emoji
    char16_t wide[8] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide, 8),
              5);
    EXPECT_EQ(std::u16string(wide, 5), u"A\u00e9\u20ac\U0001F600");

    struct IllFormed {
        const char* bytes;
        std::u16string expected;
    };
    const IllFormed cases[] = {
        {"a\x80z", u"a\ufffdz"},                            // a stray continuation byte
        {"\xC0\xAF", u"\ufffd\ufffd"},                      // an overlong form
        {"\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},            // an encoded surrogate
        {"\xE2\x82", u"\ufffd"},                            // a sequence cut short at the end
        {"\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // above U+10FFFF
    };
    for (const IllFormed& ill : cases) {
        const int length = static_cast<int>(std::char_traits<char>::length(ill.bytes));
        const int count = MultiByteToWideChar(CP_UTF8, 0, ill.bytes, length, wide, 8);
        EXPECT_EQ(std::u16string(wide, static_cast<std::size_t>(count)), ill.expected) << ill.bytes;
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, ill.bytes, length, wide, 8),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
}

TEST_F(CodePagesTest, Utf8EncodingOfLoneSurrogatesAndItsParameters) {
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    char text[8] = {};
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 3, text, 8, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(text, 5),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 3, text, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, text, 8, nullptr, &usedDefault), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(
        WideCharToMultiByte(CP_UTF8, WC_NO_BEST_FIT_CHARS, u"a", 1, text, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

}  // namespace
}  // namespace zr
