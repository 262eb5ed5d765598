#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Crypt.h"
#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

class CryptoApiTest : public ::testing::Test {
protected:
    // Decodes through the two calls a caller makes: the size, then the bytes.
    static bool Decode(const std::string& text, std::string& bytes, DWORD length = 0) {
        DWORD size = 0;
        if (!CryptStringToBinaryA(text.c_str(), length, CRYPT_STRING_BASE64, nullptr, &size,
                                  nullptr, nullptr)) {
            return false;
        }
        std::vector<BYTE> buffer(size);
        if (!CryptStringToBinaryA(text.c_str(), length, CRYPT_STRING_BASE64, buffer.data(), &size,
                                  nullptr, nullptr)) {
            return false;
        }
        bytes.assign(buffer.begin(), buffer.begin() + size);
        return true;
    }

    static std::string Encode(const std::string& bytes, DWORD flags) {
        DWORD length = 0;
        const auto* binary = reinterpret_cast<const BYTE*>(bytes.data());
        EXPECT_TRUE(CryptBinaryToStringA(binary, static_cast<DWORD>(bytes.size()), flags, nullptr,
                                         &length));
        std::string text(length, '\0');
        EXPECT_TRUE(CryptBinaryToStringA(binary, static_cast<DWORD>(bytes.size()), flags,
                                         text.data(), &length));
        EXPECT_EQ(length + 1, text.size()) << "the size query counts the terminating zero";
        text.resize(length);
        return text;
    }

    sim::Desktop m_desktop;
};

TEST_F(CryptoApiTest, Base64DecodesSkippingWhiteSpace) {
    std::string bytes;
    ASSERT_TRUE(Decode("aGVs\r\nbG8g d29y\tbGQ=\n", bytes));
    EXPECT_EQ(bytes, "hello world");
    ASSERT_TRUE(Decode("aGVsbG8", bytes));  // padding may be left out
    EXPECT_EQ(bytes, "hello");
    ASSERT_TRUE(Decode("", bytes));
    EXPECT_EQ(bytes, "");
    ASSERT_TRUE(Decode("aGVsbG8gd29ybGQ=junk", bytes, 16));  // an explicit length
    EXPECT_EQ(bytes, "hello world");
    ASSERT_TRUE(Decode("YWJj=ignored", bytes));  // "=" on a group boundary ends the data
    EXPECT_EQ(bytes, "abc");
}

TEST_F(CryptoApiTest, Base64RejectsInvalidDataWithTheWindowsCode) {
    for (const std::string text : {"a", "aGVsbG8*", "aGVsb=G8", "aGVsbG=", "aG=", "Y===Y"}) {
        std::string bytes;
        EXPECT_FALSE(Decode(text, bytes)) << text;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << text;
    }
}

TEST_F(CryptoApiTest, Base64ShortBufferFailsWithMoreDataAndTheSize) {
    BYTE buffer[4] = {};
    DWORD size = sizeof buffer;
    EXPECT_FALSE(
        CryptStringToBinaryA("aGVsbG8=", 0, CRYPT_STRING_BASE64, buffer, &size, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);

    DWORD skip = 99;
    DWORD used = 99;
    size = 0;
    EXPECT_TRUE(
        CryptStringToBinaryA("aGVsbG8=", 0, CRYPT_STRING_BASE64, nullptr, &size, &skip, &used));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(skip, 0u);
    EXPECT_EQ(used, CRYPT_STRING_BASE64);
}

TEST_F(CryptoApiTest, Base64EncodesWithLineBreaksUnlessTold) {
    EXPECT_EQ(Encode("hello", CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF), "aGVsbG8=");
    EXPECT_EQ(Encode("hello", CRYPT_STRING_BASE64), "aGVsbG8=\r\n");
    EXPECT_EQ(Encode("hello", CRYPT_STRING_BASE64 | CRYPT_STRING_NOCR), "aGVsbG8=\n");
    const std::string long48(48, 'x');  // 64 characters: exactly one line
    EXPECT_EQ(Encode(long48 + "y", CRYPT_STRING_BASE64),
              Encode(long48, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF) + "\r\neQ==\r\n");

    std::string bytes;
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    ASSERT_TRUE(Decode(Encode(all, CRYPT_STRING_BASE64), bytes));
    EXPECT_EQ(bytes, all);
}

TEST_F(CryptoApiTest, VerifyOnlyContextsAreHandedOutAndReleased) {
    HCRYPTPROV first = 0;
    HCRYPTPROV second = 0;
    ASSERT_TRUE(CryptAcquireContextA(&first, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT));
    ASSERT_TRUE(
        CryptAcquireContextA(&second, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    EXPECT_NE(first, second);
    EXPECT_EQ(m_desktop.cryptoProviders().OpenContextCount(), 2u);
    EXPECT_TRUE(CryptReleaseContext(first, 0));
    EXPECT_FALSE(CryptReleaseContext(first, 0));
    EXPECT_EQ(GetLastError(), NTE_BAD_UID);
    EXPECT_TRUE(CryptReleaseContext(second, 0));
    EXPECT_EQ(m_desktop.cryptoProviders().OpenContextCount(), 0u);
}

TEST_F(CryptoApiTest, AcquisitionRefusals) {
    HCRYPTPROV provider = 0;
    struct Case {
        LPCSTR container;
        LPCSTR providerName;
        DWORD type;
        DWORD flags;
        DWORD error;
    };
    const Case cases[] = {
        {nullptr, nullptr, PROV_RSA_AES, 0, NTE_BAD_KEYSET},  // no key containers here
        {"box", nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT, NTE_BAD_KEYSET},
        {nullptr, nullptr, 99, CRYPT_VERIFYCONTEXT, NTE_PROV_TYPE_NOT_DEF},
        {nullptr, "Other Provider", PROV_RSA_AES, CRYPT_VERIFYCONTEXT, NTE_KEYSET_NOT_DEF},
        {nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | 1, NTE_BAD_FLAGS},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CryptAcquireContextA(&provider, c.container, c.providerName, c.type, c.flags));
        EXPECT_EQ(GetLastError(), c.error);
    }
    m_desktop.machine().facts().cryptoContextFailure = ERROR_ACCESS_DENIED;
    EXPECT_FALSE(
        CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    m_desktop.machine().facts().cryptoContextFailure.reset();
    EXPECT_TRUE(
        CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT));
    EXPECT_EQ(m_desktop.cryptoProviders().OpenContextCount(), 1u);
}

}  // namespace
}  // namespace zr
