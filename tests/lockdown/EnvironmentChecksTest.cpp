#include "lockdown/EnvironmentChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "lockdown/RemoteSession.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"
#include "platform/sim/ProcessExit.h"
#include "platform/sim/ScriptedUser.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

constexpr const char* kBiosKey = "HARDWARE\\DESCRIPTION\\System\\BIOS";
constexpr const char* kServices = "SYSTEM\\CurrentControlSet\\Services\\";
constexpr const char* kDrivers = "C:\\Windows\\System32\\drivers\\";

using Setup = std::function<void(sim::Machine&)>;

Setup Hypervisor(const std::string& vendor) {
    return [vendor](sim::Machine& machine) {
        machine.facts().cpu.hypervisorPresent = true;
        machine.facts().cpu.hypervisorVendor = vendor;
    };
}
Setup Firmware(const char* value, const char* text) {
    return [value, text](sim::Machine& machine) {
        machine.registry().SetValue(HKEY_LOCAL_MACHINE, kBiosKey, value,
                                    sim::RegistryValue::String(text));
    };
}
Setup Driver(const char* name) {
    return [name](sim::Machine& machine) {
        machine.files().WriteContent(std::string(kDrivers) + name, "MZ");
    };
}
Setup Service(const char* name) {
    return [name](sim::Machine& machine) {
        machine.registry().CreateKey(HKEY_LOCAL_MACHINE, std::string(kServices) + name);
    };
}
Setup Library(const char* name) {
    return [name](sim::Machine& machine) {
        machine.modules().Inject(name, std::string("C:\\Program Files\\Sandbox\\") + name);
    };
}

struct EnvironmentCase {
    const char* what;
    Setup setUp;
    std::optional<VirtualMachineProbe> probe;  // none: the machine passes
    std::string evidence;
};

TEST(EnvironmentChecksTest, EachProbeFindsItsVirtualMachineAndOrdinaryPcsPass) {
    using enum VirtualMachineProbe;
    const EnvironmentCase cases[] = {
        {"an ordinary PC", [](sim::Machine&) {}, std::nullopt, ""},
        {"Windows with virtualisation-based security", Hypervisor("Microsoft Hv"), std::nullopt,
         ""},
        {"an unknown hypervisor", Hypervisor("NewHyperVisr"), std::nullopt, ""},
        {"VMware", Hypervisor("VMwareVMware"), HypervisorVendor, "VMwareVMware"},
        {"VirtualBox", Hypervisor("VBoxVBoxVBox"), HypervisorVendor, "VBoxVBoxVBox"},
        {"KVM (a short vendor text)", Hypervisor("KVMKVMKVM"), HypervisorVendor, "KVMKVMKVM"},
        {"QEMU without acceleration", Hypervisor("TCGTCGTCGTCG"), HypervisorVendor, "TCGTCGTCGTCG"},
        {"VirtualBox firmware", Firmware("SystemManufacturer", "innotek GmbH"), FirmwareVendor,
         "SystemManufacturer: innotek GmbH"},
        {"VMware product", Firmware("SystemProductName", "VMware Virtual Platform"), FirmwareVendor,
         "SystemProductName: VMware Virtual Platform"},
        {"Hyper-V guest", Firmware("SystemProductName", "Virtual Machine"), FirmwareVendor,
         "SystemProductName: Virtual Machine"},
        {"QEMU firmware", Firmware("BIOSVendor", "SeaBIOS QEMU"), FirmwareVendor,
         "BIOSVendor: SeaBIOS QEMU"},
        {"a notebook by the same maker as Hyper-V",
         Firmware("SystemProductName", "Surface Laptop 5"), std::nullopt, ""},
        {"VirtualBox guest driver", Driver("VBoxGuest.sys"), GuestDrivers,
         "C:\\Windows\\System32\\drivers\\VBoxGuest.sys"},
        {"VMware guest driver", Driver("vmhgfs.sys"), GuestDrivers,
         "C:\\Windows\\System32\\drivers\\vmhgfs.sys"},
        {"VirtualBox installed on the host", Driver("VBoxDrv.sys"), std::nullopt, ""},
        {"VMware guest service", Service("VMTools"), GuestServices, "VMTools"},
        {"QEMU guest agent", Service("QEMU-GA"), GuestServices, "QEMU-GA"},
        {"VMware Workstation on the host", Service("VMAuthdService"), std::nullopt, ""},
        {"Sandboxie", Library("SbieDll.dll"), SandboxLibraries, "SbieDll.dll"},
        {"Comodo's container", Library("cmdvrt64.dll"), SandboxLibraries, "cmdvrt64.dll"},
    };
    for (const EnvironmentCase& environment : cases) {
        sim::Desktop desktop;
        environment.setUp(desktop.machine());
        const std::optional<VirtualMachineFinding> finding = DetectVirtualMachineOrSandbox();
        ASSERT_EQ(finding.has_value(), environment.probe.has_value()) << environment.what;
        if (finding) {
            EXPECT_EQ(finding->probe, *environment.probe) << environment.what;
            EXPECT_EQ(finding->evidence, environment.evidence) << environment.what;
        }
    }
}

TEST(EnvironmentChecksTest, TheProbesRunInOrderAndTheFirstFindingDecides) {
    sim::Desktop desktop;
    Library("SbieDll.dll")(desktop.machine());
    Service("VBoxGuest")(desktop.machine());
    Driver("VBoxMouse.sys")(desktop.machine());
    std::optional<VirtualMachineFinding> finding = DetectVirtualMachineOrSandbox();
    ASSERT_TRUE(finding);
    EXPECT_EQ(finding->probe, VirtualMachineProbe::GuestDrivers);
    Firmware("BaseBoardManufacturer", "Oracle Corporation, innotek")(desktop.machine());
    finding = DetectVirtualMachineOrSandbox();
    ASSERT_TRUE(finding);
    EXPECT_EQ(finding->probe, VirtualMachineProbe::FirmwareVendor);
    EXPECT_EQ(desktop.machine().registry().OpenKeyCount(), 0u);
}

using RefusalTest = DesktopTest;

TEST_F(RefusalTest, AVirtualMachineIsRefusedWithABoxAndExitCodeOne) {
    RefuseVirtualMachineOrSandbox();  // an ordinary PC: nothing happens
    EXPECT_TRUE(desktop().user().Boxes().empty());

    Hypervisor("XenVMMXenVMM")(desktop().machine());
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ExpectBox({"Cannot be run from within a Virtual Machine", "Error",
                                    sim::BoxAnswer::PressKey(VK_RETURN)});
    }
    std::optional<UINT> exitCode;
    try {
        RefuseVirtualMachineOrSandbox();
    } catch (const sim::ProcessExit& exit) {
        exitCode = exit.exitCode;
    }
    EXPECT_EQ(exitCode, 1u);
    const auto boxes = desktop().user().Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(desktop().Failures().empty());
}

using RemoteSessionTest = DesktopTest;

TEST_F(RemoteSessionTest, TheSessionIsReadFromTheTerminalServer) {
    EXPECT_FALSE(IsRemoteSession());
    EXPECT_EQ(SessionUserName(), "candidate");
    EXPECT_EQ(SessionId(), 1u);
    desktop().machine().facts().session = {true, 70000, "examinee", "EXAMS", "RDP-Tcp#2"};
    EXPECT_TRUE(IsRemoteSession());
    EXPECT_EQ(SessionUserName(), "examinee");
    EXPECT_EQ(SessionId(), 70000u);  // ids above 255 come through whole
    EXPECT_EQ(desktop().machine().sessionMemory().Count(), 0u);
}

}  // namespace
}  // namespace zr::test
