// A Windows link check, until the browser itself is built for Windows: a few seam calls through
// the adapter, the seam's pointer constants against the SDK's, and one HMAC-SHA-256 through the
// Windows build of Crypto++. Built (and linked) by scripts/build-windows.sh; run on Windows it
// prints what it found and fails when a value is wrong.
#include <cryptopp/hmac.h>
#include <cryptopp/sha.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/win32/SeamConstants.h"

namespace {

// RFC 4231, test case 2.
bool HmacMatchesRfc4231() {
    const std::string_view key = "Jefe";
    const std::string_view data = "what do ya want for nothing?";
    CryptoPP::HMAC<CryptoPP::SHA256> mac(reinterpret_cast<const CryptoPP::byte*>(key.data()),
                                         key.size());
    mac.Update(reinterpret_cast<const CryptoPP::byte*>(data.data()), data.size());
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    mac.Final(digest);
    std::string hex;
    for (CryptoPP::byte b : digest) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return hex == "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
}

int RunChecks() {
    int failures = 0;
    for (const std::string& name : zr::win32::PointerConstantsDifferingFromSdk()) {
        std::printf("seam constant %s differs from the SDK's\n", name.c_str());
        ++failures;
    }
    if (!HmacMatchesRfc4231()) {
        std::printf("HMAC-SHA-256 does not match RFC 4231\n");
        ++failures;
    }

    const std::u16string wide = zr::AnsiToWide("caf\xE9");
    if (zr::WideToAnsi(wide) != "caf\xE9" || wide.size() != 4) {
        std::printf("ANSI text does not survive the round trip through UTF-16\n");
        ++failures;
    }

    zr::HKEY key = nullptr;
    if (zr::RegOpenKeyExA(zr::HKEY_CURRENT_USER, "Software", 0, zr::KEY_READ, &key) ==
        zr::ERROR_SUCCESS) {
        zr::RegCloseKey(key);
    } else {
        std::printf("HKEY_CURRENT_USER\\Software cannot be opened\n");
        ++failures;
    }

    int cpu[4] = {};
    zr::ReadCpuId(0, cpu);
    zr::OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    zr::GetVersionExA(&version);
    std::printf("process %lu, screen %dx%d, Windows %lu.%lu, taskbar %p, cpu leaves %d, rand %d\n",
                static_cast<unsigned long>(zr::GetCurrentProcessId()),
                zr::GetSystemMetrics(zr::SM_CXSCREEN), zr::GetSystemMetrics(zr::SM_CYSCREEN),
                static_cast<unsigned long>(version.dwMajorVersion),
                static_cast<unsigned long>(version.dwMinorVersion),
                static_cast<void*>(zr::FindWindowA("Shell_TrayWnd", nullptr)), cpu[0], zr::rand());
    return failures;
}

}  // namespace

int main() {
    try {
        return RunChecks() == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::printf("failed: %s\n", error.what());
        return 1;
    }
}
