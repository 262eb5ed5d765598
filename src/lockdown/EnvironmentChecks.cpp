#include "lockdown/EnvironmentChecks.h"

#include <array>
#include <string_view>

#include "app/ResourceString.h"
#include "app/TextCase.h"
#include "lockdown/EnvironmentFacts.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr int kFeatureLeaf = 1;
constexpr int kHypervisorLeaf = 0x40000000;
constexpr unsigned kHypervisorPresentBit = 0x80000000u;

// Hypervisors that only virtual machines run under. Not "Microsoft Hv": ordinary PCs with
// virtualisation-based security run Windows itself under that hypervisor.
constexpr std::string_view kVirtualMachineHypervisors[] = {
    "VMwareVMware", "VBoxVBoxVBox", "KVMKVMKVM",    "XenVMMXenVMM", "prl hyperv  ",
    " lrpepyh  vr", "TCGTCGTCGTCG", "bhyve bhyve ", "ACRNACRNACRN", "QNXQVMBSQG",
};

// Words in the firmware's and board's maker and product names, compared in lower case.
constexpr std::string_view kVirtualMachineFirmware[] = {
    "vmware",    "virtualbox", "innotek", "qemu",  "bochs",
    "parallels", "xen",        "kvm",     "bhyve", "virtual machine",
};
constexpr const char* kFirmwareValues[] = {
    "SystemManufacturer", "SystemProductName", "BaseBoardManufacturer",
    "BaseBoardProduct",   "BIOSVendor",        "SystemFamily",
};

constexpr const char* kDriverFolder = "C:\\Windows\\System32\\drivers\\";
// Drivers only a guest installs (the host side of a virtual machine product has its own).
constexpr const char* kGuestDrivers[] = {
    "vmmouse.sys",   "vmhgfs.sys", "vm3dmp.sys",    "vmusbmouse.sys", "VBoxGuest.sys",
    "VBoxMouse.sys", "VBoxSF.sys", "VBoxVideo.sys", "VBoxWddm.sys",   "prl_fs.sys",
    "prl_tg.sys",    "xenbus.sys", "xenvbd.sys",    "vioinput.sys",   "viostor.sys",
};

constexpr const char* kServicesKey = "SYSTEM\\CurrentControlSet\\Services\\";
constexpr const char* kGuestServices[] = {
    "VBoxGuest",   "VBoxService", "VBoxSF",   "VMTools",   "vmhgfs",
    "vm3dservice", "xenbus",      "xeniface", "prl_tools", "QEMU-GA",
};

// Libraries sandboxes load into the programs they run.
constexpr const char* kSandboxLibraries[] = {
    "SbieDll.dll", "cmdvrt32.dll", "cmdvrt64.dll", "SxIn.dll", "cuckoomon.dll",
};

using Evidence = std::optional<std::string>;

std::string RegisterText(int value) {
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i) {
        text[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return text;
}

Evidence ProbeHypervisorVendor() {
    std::array<int, 4> registers{};
    environment_facts::ReadProcessorIdentification(kFeatureLeaf, registers.data());
    if ((static_cast<unsigned>(registers[2]) & kHypervisorPresentBit) == 0) {
        return std::nullopt;
    }
    environment_facts::ReadProcessorIdentification(kHypervisorLeaf, registers.data());
    std::string vendor =
        RegisterText(registers[1]) + RegisterText(registers[2]) + RegisterText(registers[3]);
    vendor.resize(vendor.find_last_not_of('\0') + 1);
    for (const std::string_view known : kVirtualMachineHypervisors) {
        if (vendor == known) {
            return vendor;
        }
    }
    return std::nullopt;
}

bool NamesVirtualMachine(const std::string& text) {
    const std::string lower = LowerCase(text);
    for (const std::string_view word : kVirtualMachineFirmware) {
        if (lower.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

Evidence ProbeFirmwareVendor() {
    for (const char* name : kFirmwareValues) {
        const std::string text = environment_facts::FirmwareValue(name);
        if (NamesVirtualMachine(text)) {
            return std::string(name) + ": " + text;
        }
    }
    return std::nullopt;
}

Evidence ProbeGuestDrivers() {
    for (const char* driver : kGuestDrivers) {
        const std::string path = std::string(kDriverFolder) + driver;
        if (environment_facts::FileExists(path)) {
            return path;
        }
    }
    return std::nullopt;
}

Evidence ProbeGuestServices() {
    for (const char* service : kGuestServices) {
        const std::string path = std::string(kServicesKey) + service;
        if (environment_facts::MachineKeyExists(path)) {
            return std::string(service);
        }
    }
    return std::nullopt;
}

Evidence ProbeSandboxLibraries() {
    for (const char* library : kSandboxLibraries) {
        if (environment_facts::LibraryLoaded(library)) {
            return std::string(library);
        }
    }
    return std::nullopt;
}

struct Probe {
    VirtualMachineProbe kind;
    Evidence (*run)();
};

constexpr Probe kProbes[] = {
    {VirtualMachineProbe::HypervisorVendor, ProbeHypervisorVendor},
    {VirtualMachineProbe::FirmwareVendor, ProbeFirmwareVendor},
    {VirtualMachineProbe::GuestDrivers, ProbeGuestDrivers},
    {VirtualMachineProbe::GuestServices, ProbeGuestServices},
    {VirtualMachineProbe::SandboxLibraries, ProbeSandboxLibraries},
};

}  // namespace

std::optional<VirtualMachineFinding> DetectVirtualMachineOrSandbox() {
    for (const Probe& probe : kProbes) {
        if (Evidence evidence = probe.run()) {
            return VirtualMachineFinding{probe.kind, std::move(*evidence)};
        }
    }
    return std::nullopt;
}

void RefuseVirtualMachineOrSandbox() {
    if (!DetectVirtualMachineOrSandbox()) {
        return;
    }
    MessageBoxA(nullptr, LoadResourceString(resources::IDS_VIRTUAL_MACHINE_REFUSED).c_str(),
                LoadResourceString(resources::IDS_ERROR_CAPTION).c_str(), MB_OK);
    ExitProcess(1);
}

}  // namespace zr
