// ReadCpuId of the seam: the processor's identification from the machine's facts. Leaves the
// simulation does not describe read as zeros.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/Runtime.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"

namespace zr {
namespace {

constexpr int kHighestBasicLeaf = 0x16;
constexpr unsigned kHighestExtendedLeaf = 0x80000008;
constexpr unsigned kHypervisorLeaf = 0x40000000;
constexpr unsigned kBrandFirstLeaf = 0x80000002;
// Family 6, model 0xA5, stepping 5: a tenth-generation desktop processor.
constexpr int kSignature = 0x000A0655;
constexpr int kFeaturesEcx = 0x7FFAFBBF;
constexpr int kFeaturesEdx = static_cast<int>(0xBFEBFBFF);
constexpr int kHypervisorPresentBit = static_cast<int>(0x80000000u);

// Text in registers, four characters to a register, the first in the lowest byte.
void PutText(const std::string& text, std::size_t offset, int* first, int count) {
    for (int reg = 0; reg < count; ++reg) {
        std::uint32_t value = 0;
        for (std::size_t byte = 0; byte < 4; ++byte) {
            const std::size_t at = offset + static_cast<std::size_t>(reg) * 4 + byte;
            const auto c = at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
            value |= static_cast<std::uint32_t>(c) << (8 * byte);
        }
        first[reg] = static_cast<int>(value);
    }
}

}  // namespace

void ReadCpuId(int leaf, int registers[4]) {
    const sim::CpuFacts& cpu = sim::Desktop::Current().machine().facts().cpu;
    std::fill_n(registers, 4, 0);
    const auto unsignedLeaf = static_cast<unsigned>(leaf);
    if (leaf == 0) {
        // The vendor text runs through ebx, edx and ecx, in that order.
        registers[0] = kHighestBasicLeaf;
        PutText(cpu.vendor, 0, &registers[1], 1);
        PutText(cpu.vendor, 4, &registers[3], 1);
        PutText(cpu.vendor, 8, &registers[2], 1);
    } else if (leaf == 1) {
        registers[0] = kSignature;
        registers[2] = kFeaturesEcx | (cpu.hypervisorPresent ? kHypervisorPresentBit : 0);
        registers[3] = kFeaturesEdx;
    } else if (unsignedLeaf == kHypervisorLeaf && cpu.hypervisorPresent) {
        registers[0] = static_cast<int>(kHypervisorLeaf + 1);
        PutText(cpu.hypervisorVendor, 0, &registers[1], 3);
    } else if (unsignedLeaf == 0x80000000) {
        registers[0] = static_cast<int>(kHighestExtendedLeaf);
    } else if (unsignedLeaf >= kBrandFirstLeaf && unsignedLeaf < kBrandFirstLeaf + 3) {
        PutText(cpu.brand, static_cast<std::size_t>(unsignedLeaf - kBrandFirstLeaf) * 16, registers,
                4);
    }
}

}  // namespace zr
