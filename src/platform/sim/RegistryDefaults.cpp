#include "platform/sim/RegistryDefaults.h"

#include "platform/Registry.h"

namespace zr::sim {

void InstallDefaultRegistry(RegistryStore& registry, const MachineFacts& facts) {
    const char* const engineKey = "SOFTWARE\\Microsoft\\Internet Explorer";
    registry.CreateKey(HKEY_LOCAL_MACHINE, engineKey);
    if (facts.engine.svcVersion) {
        registry.SetValue(HKEY_LOCAL_MACHINE, engineKey, "svcVersion",
                          RegistryValue::String(*facts.engine.svcVersion));
    }
    if (facts.engine.version) {
        registry.SetValue(HKEY_LOCAL_MACHINE, engineKey, "Version",
                          RegistryValue::String(*facts.engine.version));
    }

    // The policy key exists on every machine; fast user switching is not hidden by default.
    const char* const policyKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
    registry.SetValue(HKEY_LOCAL_MACHINE, policyKey, "EnableLUA", RegistryValue::Dword(1));
    registry.SetValue(HKEY_LOCAL_MACHINE, policyKey, "ConsentPromptBehaviorAdmin",
                      RegistryValue::Dword(5));
    registry.SetValue(HKEY_LOCAL_MACHINE, policyKey, "PromptOnSecureDesktop",
                      RegistryValue::Dword(1));

    const char* const biosKey = "HARDWARE\\DESCRIPTION\\System\\BIOS";
    registry.SetValue(HKEY_LOCAL_MACHINE, biosKey, "SystemManufacturer",
                      RegistryValue::String(facts.firmware.systemManufacturer));
    registry.SetValue(HKEY_LOCAL_MACHINE, biosKey, "SystemProductName",
                      RegistryValue::String(facts.firmware.systemProductName));
    registry.SetValue(HKEY_LOCAL_MACHINE, biosKey, "BaseBoardManufacturer",
                      RegistryValue::String(facts.firmware.baseBoardManufacturer));
    registry.SetValue(HKEY_LOCAL_MACHINE, biosKey, "BIOSVendor",
                      RegistryValue::String(facts.firmware.biosVendor));

    // The installer registered the launch protocol.
    registry.SetValue(HKEY_CLASSES_ROOT, "arsb", "", RegistryValue::String("URL:arsb Protocol"));
    registry.SetValue(HKEY_CLASSES_ROOT, "arsb", "URL Protocol", RegistryValue::String(""));
    registry.SetValue(HKEY_CLASSES_ROOT, "arsb\\shell\\open\\command", "",
                      RegistryValue::String("\"" + facts.program.imagePath + "\" \"%1\""));

    registry.CreateKey(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion");
}

}  // namespace zr::sim
