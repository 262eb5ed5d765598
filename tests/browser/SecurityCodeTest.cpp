#include "browser/SecurityCode.h"

#include <gtest/gtest.h>

#include <cctype>

#include "app/ASBApp.h"
#include "app/LaunchKeys.h"
#include "platform/Runtime.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

class SecurityCodeTest : public ::testing::Test {
protected:
    static SecurityCodeInputs Inputs() {
        return SecurityCodeInputsForUrl("https://x.example/a/b?c", "11.0", "Ardentis",
                                        "07:03:2026:09:30");
    }

    static bool IsUpperHex(std::string_view text) {
        for (const char c : text) {
            if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F')) {
                return false;
            }
        }
        return true;
    }

    sim::Desktop m_desktop;
};

TEST_F(SecurityCodeTest, MessageJoinsVersionObjectSuffixServerAndTime) {
    EXPECT_EQ(SecurityCodeMessage(Inputs()), "11.0/a/b?cArdentisx.example07:03:2026:09:30");
    // A URL that does not split contributes neither server nor object.
    EXPECT_EQ(SecurityCodeMessage(SecurityCodeInputsForUrl("not a url", "11.0", "UA", "T")),
              "11.0UAT");
}

TEST_F(SecurityCodeTest, KeyedFormIsTheHmacInUpperCaseAndDrawsNothing) {
    // Computed independently over the message above with the built-in key.
    const std::string expected = "E5E2A8D953FE668494CE18D3D4C01BE95E0DFD47ED1574FAB0B9CE5C721BE876";
    EXPECT_EQ(ComputeSecurityCode(Inputs(), CALG_SHA_256, std::string(CASBApp::kBuiltInHmacKey)),
              expected);
    EXPECT_EQ(ComputeSecurityCode(Inputs(), CALG_SHA_256, std::string(CASBApp::kBuiltInHmacKey)),
              expected);
    EXPECT_EQ(rand(), 41) << "the keyed form must leave the generator at seed 1";
}

TEST_F(SecurityCodeTest, SaltedFormIsDigitDigestDigit) {
    // MD5 over key 1, the message and key 7, computed independently.
    EXPECT_EQ(SaltedSecurityCode(SecurityCodeMessage(Inputs()), {1, 7}),
              "1590FA35335367431D13C9B4AB36DA0D87");
    const std::string code =
        ComputeSecurityCode(Inputs(), 0, std::string(CASBApp::kBuiltInHmacKey));
    ASSERT_EQ(code.size(), 34u);
    EXPECT_EQ(code, "1590FA35335367431D13C9B4AB36DA0D87") << "seed 1 draws 1 and 7 first";
    EXPECT_TRUE(IsUpperHex(code.substr(1, 32)));
}

TEST_F(SecurityCodeTest, SaltDrawsFollowTheRuntimeSequenceAndRedrawEqualIndices) {
    // From seed 1 the runtime yields 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358,
    // 26962, ...: the fourth pair first draws 8 and 8, and redraws the second to 2.
    const int expected[][2] = {{1, 7}, {4, 0}, {9, 4}, {8, 2}, {4, 5}};
    for (const auto& pair : expected) {
        const SaltIndices salts = DrawSaltIndices();
        EXPECT_EQ(salts.first, pair[0]);
        EXPECT_EQ(salts.second, pair[1]);
    }
    for (int i = 0; i < 500; ++i) {
        const SaltIndices salts = DrawSaltIndices();
        EXPECT_NE(salts.first, salts.second);
        EXPECT_TRUE(salts.first >= 0 && salts.first <= 9 && salts.second >= 0 && salts.second <= 9);
    }
}

TEST_F(SecurityCodeTest, SaltedFormRefusesIndicesOutsideTheTable) {
    EXPECT_THROW(SaltedSecurityCode("m", {10, 1}), std::invalid_argument);
    EXPECT_THROW(SaltedSecurityCode("m", {1, -1}), std::invalid_argument);
}

}  // namespace
}  // namespace zr
