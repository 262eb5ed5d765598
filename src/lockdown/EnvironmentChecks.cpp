#include "lockdown/EnvironmentChecks.h"

#include <array>
#include <string_view>

#include "common/ResourceString.h"
#include "common/TextCase.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "platform/Runtime.h"
#include "platform/User.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr LONG kSuccess = ERROR_SUCCESS;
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
constexpr const char* kFirmwareKey = "HARDWARE\\DESCRIPTION\\System\\BIOS";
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
    ReadCpuId(kFeatureLeaf, registers.data());
    if ((static_cast<unsigned>(registers[2]) & kHypervisorPresentBit) == 0) {
        return std::nullopt;
    }
    ReadCpuId(kHypervisorLeaf, registers.data());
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

std::string ReadTextValue(HKEY key, const char* name) {
    char text[256] = {};
    DWORD type = 0;
    DWORD size = sizeof text - 1;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
            kSuccess ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return {};
    }
    return std::string(text, std::string_view(text, size).find('\0'));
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
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kFirmwareKey, 0, KEY_READ, &key) != kSuccess) {
        return std::nullopt;
    }
    Evidence found;
    for (const char* name : kFirmwareValues) {
        const std::string text = ReadTextValue(key, name);
        if (NamesVirtualMachine(text)) {
            found = std::string(name) + ": " + text;
            break;
        }
    }
    RegCloseKey(key);
    return found;
}

Evidence ProbeGuestDrivers() {
    for (const char* driver : kGuestDrivers) {
        const std::string path = std::string(kDriverFolder) + driver;
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return path;
        }
    }
    return std::nullopt;
}

Evidence ProbeGuestServices() {
    for (const char* service : kGuestServices) {
        const std::string path = std::string(kServicesKey) + service;
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) == kSuccess) {
            RegCloseKey(key);
            return std::string(service);
        }
    }
    return std::nullopt;
}

Evidence ProbeSandboxLibraries() {
    for (const char* library : kSandboxLibraries) {
        if (GetModuleHandleA(library) != nullptr) {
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
