// The rule that lets the Windows adapter hand our callbacks to Windows by a cast: it must accept
// exactly the signatures whose every type has the same representation, and refuse the rest (a
// refusal there means a trampoline is needed, so a false "same" would be a crash on Windows).
#include "platform/win32/CallbackRepresentation.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using zr::win32::SameCallbackRepresentation;
using zr::win32::SameRepresentation;

// Stand-ins for the SDK's spellings, as they are on 64-bit Windows: handles are pointers to
// distinct structures, DWORD is a 32-bit unsigned type spelled differently from ours.
struct SdkWindow;
using SdkHwnd = SdkWindow*;
using SdkDword = std::uint32_t;
struct OurWindow;
using OurHwnd = OurWindow*;

TEST(CallbackRepresentation, TypesOfTheSameRepresentationAreAccepted) {
    EXPECT_TRUE((SameRepresentation<SdkHwnd, OurHwnd>()));
    EXPECT_TRUE((SameRepresentation<void*, OurHwnd>()));
    EXPECT_TRUE((SameRepresentation<SdkDword, unsigned int>()));
    EXPECT_TRUE((SameRepresentation<long long, std::int64_t>()));
    EXPECT_TRUE((SameRepresentation<unsigned char, std::uint8_t>()));
    EXPECT_TRUE((SameRepresentation<void, void>()));
}

TEST(CallbackRepresentation, TypesThatDifferInSizeSignOrKindAreRefused) {
    EXPECT_FALSE((SameRepresentation<std::int32_t, std::uint32_t>()));
    EXPECT_FALSE((SameRepresentation<std::uint32_t, std::uint64_t>()));
    EXPECT_FALSE((SameRepresentation<std::uint16_t, std::uint32_t>()));
    EXPECT_FALSE((SameRepresentation<float, std::int32_t>()));
    EXPECT_FALSE((SameRepresentation<double, std::int64_t>()));
    EXPECT_FALSE((SameRepresentation<void*, std::uintptr_t>()));
    EXPECT_FALSE((SameRepresentation<void, int>()));
}

TEST(CallbackRepresentation, WholeSignaturesAreComparedParameterByParameter) {
    using SdkTimerProc = void (*)(SdkHwnd, unsigned, std::uintptr_t, SdkDword);
    using OurTimerProc = void (*)(OurHwnd, std::uint32_t, std::uintptr_t, std::uint32_t);
    EXPECT_TRUE((SameCallbackRepresentation<SdkTimerProc, OurTimerProc>::value));

    using SdkWndProc = std::intptr_t (*)(SdkHwnd, unsigned, std::uintptr_t, std::intptr_t);
    using OurWndProc = std::intptr_t (*)(OurHwnd, std::uint32_t, std::uintptr_t, std::intptr_t);
    EXPECT_TRUE((SameCallbackRepresentation<SdkWndProc, OurWndProc>::value));
}

TEST(CallbackRepresentation, SignaturesThatDifferAnywhereAreRefused) {
    using Sdk = std::intptr_t (*)(SdkHwnd, unsigned, std::uintptr_t, std::intptr_t);
    // One parameter fewer, one more, a parameter narrowed, the result of another kind.
    EXPECT_FALSE((SameCallbackRepresentation<Sdk, std::intptr_t (*)(OurHwnd, unsigned,
                                                                    std::uintptr_t)>::value));
    EXPECT_FALSE(
        (SameCallbackRepresentation<Sdk, std::intptr_t (*)(OurHwnd, unsigned, std::uintptr_t,
                                                           std::intptr_t, int)>::value));
    EXPECT_FALSE((SameCallbackRepresentation<Sdk, std::intptr_t (*)(OurHwnd, unsigned, unsigned,
                                                                    std::intptr_t)>::value));
    EXPECT_FALSE((SameCallbackRepresentation<Sdk, void (*)(OurHwnd, unsigned, std::uintptr_t,
                                                           std::intptr_t)>::value));
    // Not function pointers at all.
    EXPECT_FALSE((SameCallbackRepresentation<Sdk, std::intptr_t>::value));
}

std::uint32_t Classify(OurHwnd window) {
    return window == nullptr ? 7u : 9u;
}

TEST(CallbackRepresentation, ACallbackSurvivesTheRoundTripThroughTheSdkType) {
    using Theirs = SdkDword (*)(SdkHwnd);
    const Theirs theirs = zr::win32::CallbackToWindows<Theirs>(&Classify);
    ASSERT_NE(theirs, nullptr);
    const auto back = zr::win32::CallbackFromWindows<std::uint32_t (*)(OurHwnd)>(theirs);
    EXPECT_EQ(back, &Classify);
    EXPECT_EQ(back(nullptr), 7u);
    // A null callback (SetTimer without a procedure) stays null.
    EXPECT_EQ(
        zr::win32::CallbackToWindows<Theirs>(static_cast<std::uint32_t (*)(OurHwnd)>(nullptr)),
        nullptr);
}

}  // namespace
