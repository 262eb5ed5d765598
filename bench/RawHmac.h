// The floor of the security code's paths: one HMAC-SHA-256 through Crypto++ over the message
// and key they hash, the digest left in binary.
#pragma once

#include <benchmark/benchmark.h>
#include <cryptopp/hmac.h>
#include <cryptopp/sha.h>

#include <array>
#include <string>

namespace zr::bench {

inline void TimeRawHmacSha256(benchmark::State& state, const std::string& message,
                              const std::string& key) {
    std::array<CryptoPP::byte, CryptoPP::SHA256::DIGESTSIZE> digest{};
    for (auto _ : state) {
        CryptoPP::HMAC<CryptoPP::SHA256> hmac(reinterpret_cast<const CryptoPP::byte*>(key.data()),
                                              key.size());
        hmac.Update(reinterpret_cast<const CryptoPP::byte*>(message.data()), message.size());
        hmac.Final(digest.data());
        benchmark::DoNotOptimize(digest);
    }
}

}  // namespace zr::bench
