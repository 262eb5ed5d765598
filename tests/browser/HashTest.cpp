#include "browser/Hash.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Crypt.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

class HashTest : public ::testing::Test {
protected:
    // The text of the exception a CHash throws when acquisition fails with `code`.
    std::string AcquisitionFailureText(DWORD code) {
        m_desktop.machine().facts().cryptoContextFailure = code;
        try {
            AR::CHash hash(CALG_SHA_256);
        } catch (const AR::CHashException& error) {
            return error.what();
        }
        return "(acquisition did not fail)";
    }

    sim::Desktop m_desktop;
};

TEST_F(HashTest, MakeHMACMatchesRfc4231) {
    struct Vector {
        std::string key;
        std::string message;
        std::string mac;
    };
    const Vector vectors[] = {
        {std::string(20, '\x0b'), "Hi There",
         "B0344C61D8DB38535CA8AFCEAF0BF12B881DC200C9833DA726E9376C2E32CFF7"},
        {"Jefe", "what do ya want for nothing?",
         "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773EA91E36800E46854DB8EBD09181A72959098B3EF8C122D9635514CED565FE"},
        {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15"
         "\x16\x17\x18\x19",
         std::string(50, '\xcd'),
         "82558A389A443C0EA4CC819899F2083A85F0FAA3E578F8077A2E3FF46729665B"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60E431591EE0B67F0D8A26AACBF5B77F8E0BC6213728C5140546040F0EE37F54"},
        {std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. "
         "The key needs to be hashed before being used by the HMAC algorithm.",
         "9B09FFA71B942FCB27635FBCD5B0E944BFDC63644F0713938A7F51535C3A35E2"},
    };
    for (const Vector& v : vectors) {
        AR::CHash hash(CALG_SHA_256);
        std::string mac = "stale text the call must replace";
        hash.MakeHMAC(v.message, v.key, mac);
        EXPECT_EQ(mac, v.mac) << v.message;
    }
}

TEST_F(HashTest, DigestIsSha256WhateverAlgorithmWasStored) {
    std::string withSha256;
    std::string withZero;
    AR::CHash(CALG_SHA_256).MakeHMAC("message", "key", withSha256);
    AR::CHash(0).MakeHMAC("message", "key", withZero);
    EXPECT_EQ(withSha256, withZero);
}

TEST_F(HashTest, HoldsOneVerifyOnlyContextForItsLife) {
    auto hash = std::make_unique<AR::CHash>(CALG_SHA_256);
    EXPECT_EQ(m_desktop.cryptoProviders().OpenContextCount(), 1u);
    hash.reset();
    EXPECT_EQ(m_desktop.cryptoProviders().OpenContextCount(), 0u);
}

TEST_F(HashTest, AcquisitionFailureThrowsWithTheLastErrorCode) {
    // A code with the customer bit set has no system text, so the unknown form shows.
    EXPECT_EQ(AcquisitionFailureText(0x2000FFFF),
              "[AR::CHashException] [Source: AR::CHash::CHash] CryptAcquireContext() failed "
              "Unknown Win32 Error 0x2000FFFF");
    EXPECT_EQ(m_desktop.cryptoProviders().OpenContextCount(), 0u);
}

TEST_F(HashTest, AcquisitionFailureWithAccessDeniedNamesTheSystemText) {
    EXPECT_EQ(AcquisitionFailureText(ERROR_ACCESS_DENIED),
              "[AR::CHashException] [Source: AR::CHash::CHash] CryptAcquireContext() failed "
              "Win32 Error 0x00000005: Access is denied.");
}

TEST(HashExceptionTest, LeavesOutTheMissingParts) {
    EXPECT_STREQ(AR::CHashException(0, "", "").what(), "[AR::CHashException]");
    EXPECT_STREQ(AR::CHashException(0, "it broke", "").what(), "[AR::CHashException] it broke");
    EXPECT_STREQ(AR::CHashException(0, "", "Here").what(), "[AR::CHashException] [Source: Here]");
    const AR::CHashException error(0, "MakeHMAC() failed", "AR::CHash::MakeHMAC");
    EXPECT_STREQ(error.what(),
                 "[AR::CHashException] [Source: AR::CHash::MakeHMAC] MakeHMAC() failed");
    const std::exception& asStandard = error;  // caught as a standard exception, same text
    EXPECT_STREQ(asStandard.what(), error.what());
}

TEST(HashExceptionTest, UnknownCodesAreWrittenInEightHexDigits) {
    sim::Desktop desktop;
    EXPECT_EQ(AR::Win32ErrorText(0x2000ABCD), "Unknown Win32 Error 0x2000ABCD");
    EXPECT_STREQ(AR::CHashException(0x2000000A, "d", "s").what(),
                 "[AR::CHashException] [Source: s] d Unknown Win32 Error 0x2000000A");
}

}  // namespace
}  // namespace zr
