// The value of the "ASB-SecurityCode: " request header: a keyed HMAC-SHA-256 or a salted MD5
// digest over the other header values and the URL, chosen by the launch's security-code mode.
#pragma once

#include <string>
#include <string_view>

#include "platform/Crypt.h"

namespace zr {

struct SecurityCodeInputs {
    std::string engineVersion;  // the "MSIE-Version: " value
    std::string object;         // the URL's object, empty when the URL does not split
    std::string suffix;         // the "User-Agent: " value
    std::string server;         // the URL's server, empty when the URL does not split
    std::string requestTime;    // the "Request-Time: " value
};

// The inputs for `url` with its server and object as the URL splitter gives them.
SecurityCodeInputs SecurityCodeInputsForUrl(std::string_view url, std::string engineVersion,
                                            std::string suffix, std::string requestTime);

// Engine version, object, suffix, server and request time, concatenated.
std::string SecurityCodeMessage(const SecurityCodeInputs& inputs);

// 64 upper-case hexadecimal digits, through an AR::CHash made with `algorithm` for this one
// computation. Throws AR::CHashException when the crypto context cannot be acquired.
std::string KeyedSecurityCode(const std::string& message, const std::string& key,
                              DWORD algorithm = CALG_SHA_256);

struct SaltIndices {
    int first;
    int second;
};

// Two different indices into the salt table, drawn from the runtime's rand().
SaltIndices DrawSaltIndices();

// One decimal digit, 32 upper-case hexadecimal digits of MD5(salt[first] + message +
// salt[second]), one decimal digit. Both indices must lie in 0 to 9.
std::string SaltedSecurityCode(const std::string& message, SaltIndices salts);

// The keyed form when `hashSelector` is nonzero, else the salted form with freshly drawn salts.
std::string ComputeSecurityCode(const SecurityCodeInputs& inputs, DWORD hashSelector,
                                const std::string& key);

}  // namespace zr
