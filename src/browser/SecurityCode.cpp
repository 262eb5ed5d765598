#include "browser/SecurityCode.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "app/LaunchKeys.h"
#include "browser/Hash.h"
#include "common/Md5.h"
#include "framework/UrlParser.h"
#include "platform/Runtime.h"

namespace zr {

SecurityCodeInputs SecurityCodeInputsForUrl(std::string_view url, std::string engineVersion,
                                            std::string suffix, std::string requestTime) {
    SecurityCodeInputs inputs{
        std::move(engineVersion), {}, std::move(suffix), {}, std::move(requestTime)};
    DWORD serviceType = 0;
    INTERNET_PORT port = 0;
    AfxParseURL(url, serviceType, inputs.server, inputs.object, port);  // empties both on failure
    return inputs;
}

std::string SecurityCodeMessage(const SecurityCodeInputs& inputs) {
    return inputs.engineVersion + inputs.object + inputs.suffix + inputs.server +
           inputs.requestTime;
}

std::string KeyedSecurityCode(const std::string& message, const std::string& key, DWORD algorithm) {
    const auto hash = std::make_unique<AR::CHash>(algorithm);
    std::string code;
    hash->MakeHMAC(message, key, code);
    return code;
}

SaltIndices DrawSaltIndices() {
    SaltIndices salts{rand() % 10, rand() % 10};
    while (salts.second == salts.first) {
        salts.second = rand() % 10;
    }
    return salts;
}

std::string SaltedSecurityCode(const std::string& message, SaltIndices salts) {
    const auto& table = LaunchKeys();
    if (salts.first < 0 || salts.first > 9 || salts.second < 0 || salts.second > 9) {
        throw std::invalid_argument("salt index outside the salt table");
    }
    std::string salted(table[static_cast<std::size_t>(salts.first)]);
    salted += message;
    salted += table[static_cast<std::size_t>(salts.second)];
    std::string digits = Md5Text(salted);
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::to_string(salts.first) + digits + std::to_string(salts.second);
}

std::string ComputeSecurityCode(const SecurityCodeInputs& inputs, DWORD hashSelector,
                                const std::string& key) {
    const std::string message = SecurityCodeMessage(inputs);
    if (hashSelector != 0) {
        return KeyedSecurityCode(message, key, hashSelector);
    }
    return SaltedSecurityCode(message, DrawSaltIndices());
}

}  // namespace zr
