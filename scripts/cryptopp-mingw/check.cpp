// Proves that the HMAC-SHA-256 subset of Crypto++ links for the Windows target: RFC 4231, test
// case 2. Linked (not run) by scripts/build-cryptopp-mingw.sh.
#include <cryptopp/hmac.h>
#include <cryptopp/sha.h>

#include <cstdio>
#include <cstring>

int main() {
    const char key[] = "Jefe";
    const char data[] = "what do ya want for nothing?";
    CryptoPP::HMAC<CryptoPP::SHA256> mac(reinterpret_cast<const CryptoPP::byte*>(key),
                                         std::strlen(key));
    mac.Update(reinterpret_cast<const CryptoPP::byte*>(data), std::strlen(data));
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    mac.Final(digest);
    const char expected[] = "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
    char text[2 * sizeof digest + 1];
    for (std::size_t i = 0; i < sizeof digest; ++i) {
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    }
    std::puts(text);
    return std::strcmp(text, expected) == 0 ? 0 : 1;
}
