// Whether the program runs inside a virtual machine or a sandbox, which start-up refuses. Five
// probes run in a fixed order; the first that finds evidence decides.
#pragma once

#include <optional>
#include <string>

namespace zr {

enum class VirtualMachineProbe {
    HypervisorVendor,  // the processor reports a known virtual machine's hypervisor
    FirmwareVendor,    // the firmware or board names a virtual machine's maker
    GuestDrivers,      // a virtual machine's guest drivers are installed
    GuestServices,     // a virtual machine's guest services are registered
    SandboxLibraries,  // a sandbox has put its library into this process
};

struct VirtualMachineFinding {
    VirtualMachineProbe probe;
    std::string evidence;  // what was found: a vendor text, a file, a service, a library
};

std::optional<VirtualMachineFinding> DetectVirtualMachineOrSandbox();

// Start-up's first step: inside a virtual machine or sandbox, says so in a box without owner
// and ends the process with exit code 1.
void RefuseVirtualMachineOrSandbox();

}  // namespace zr
