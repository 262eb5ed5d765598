// The facts of the simulated machine: what the operating system reports about itself and what is
// installed and running on it. A test or the scenario runner changes them before or after the
// desktop is created; the defaults (MachineFacts.cpp) describe an ordinary office PC.
//
// Facts that seed state (the registry, the process table, the folders) are read when the program
// first touches that part of the machine; change them before that, or change the state itself
// through the machine's own API (Machine::registry(), processes(), files()). Every other fact is
// read on each call and may change at any time.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace zr::sim {

// Well-known process ids of the default machine, for the windows that other processes own.
inline constexpr DWORD kSystemProcessId = 4;
inline constexpr DWORD kExplorerProcessId = 1000;
inline constexpr DWORD kTextEditorProcessId = 2100;
inline constexpr DWORD kMailClientProcessId = 2200;
inline constexpr DWORD kCalculatorProcessId = 2300;
inline constexpr DWORD kToolWindowProcessId = 2400;
inline constexpr DWORD kProgramProcessId = 5120;

// The operating system's version record (GetVersionExA).
struct OsVersionFacts {
    DWORD major;
    DWORD minor;
    DWORD build;
    DWORD platformId;
    std::string servicePack;  // szCSDVersion
    WORD servicePackMajor;
    WORD servicePackMinor;
    WORD suiteMask;
    BYTE productType;
    // Older systems know only the basic 148-byte record and refuse the extended one.
    bool refusesExtendedRecord;
};

// Where the program can learn the browser engine's version.
struct EngineVersionFacts {
    // Values under HKLM\SOFTWARE\Microsoft\Internet Explorer (absent when empty).
    std::optional<std::string> svcVersion;
    std::optional<std::string> version;
    // The version record that DllGetVersion of the engine's shell library reports.
    DWORD shellMajor;
    DWORD shellMinor;
    DWORD shellBuild;
};

// Firmware facts under HKLM\HARDWARE\DESCRIPTION\System\BIOS.
struct FirmwareFacts {
    std::string systemManufacturer;
    std::string systemProductName;
    std::string baseBoardManufacturer;
    std::string biosVendor;
};

// The local time zone (GetTimeZoneInformation); no daylight saving time is modelled.
struct TimeZoneFacts {
    LONG biasMinutes;  // UTC = local time + bias, as Windows counts it
    std::string standardName;
    std::string daylightName;
};

// The terminal-services session the program runs in.
struct SessionFacts {
    bool remote;  // a remote (terminal server) session rather than the local console
    DWORD sessionId;
    std::string userName;
    std::string domainName;
    std::string winStationName;
};

// The program's own process and image.
struct ProgramFacts {
    DWORD processId;
    DWORD parentProcessId;
    std::string imagePath;
    std::string commandLine;
    std::string currentDirectory;
    bool hasVersionResource;
    // Bitmap resources the program file lacks (a build without its splash picture, say).
    std::set<std::uint32_t> missingBitmaps{};
};

// Another process running on the machine.
struct ProcessFacts {
    DWORD processId;
    DWORD parentProcessId;
    std::string imagePath;  // "C:\...\name.exe"; only the name for processes without a file
    DWORD sessionId;
    DWORD threads;
    // Access rights OpenProcess refuses (ERROR_ACCESS_DENIED); all bits: not openable at all.
    DWORD deniedAccess;
    // Runs elevated (high integrity). A program without elevation may not open it beyond the
    // limited query right, nor move, show, hide or message its windows, and its low-level hooks
    // see no key while one of its windows has the foreground.
    bool elevated = false;
};

// The keyboard, and how the system waits for low-level hooks.
struct InputFacts {
    // The layout's identifier: "00000409" (US), "00020409" (US-International) or "00000407"
    // (German); the last two have AltGr and dead keys.
    std::string keyboardLayout = "00000409";
    // LowLevelHooksTimeout: how long the system waits for a low-level hook before it passes the
    // key on to the next hook (Windows 10 1709 and later take no more than 1000 ms; 300 ms when
    // the value is absent).
    DWORD lowLevelHooksTimeoutMs = 300;
    // How many time-outs a hook survives; the next one removes it without telling the program
    // (Windows 7 and later). 0: the system never removes a hook.
    int hookTimeoutsBeforeRemoval = 10;
};

// Libraries that can be loaded (by file name, case-insensitive) and entry points that a library
// may lack ("psapi.dll!GetProcessImageFileNameA").
struct ModuleFacts {
    std::set<std::string> missingModules;
    std::set<std::string> missingExports;
};

// The processor's identification (cpuid).
struct CpuFacts {
    std::string vendor;  // 12 characters, e.g. "GenuineIntel"
    std::string brand;   // up to 48 characters
    bool hypervisorPresent;
    std::string hypervisorVendor;  // 12 characters, e.g. "VMwareVMware"
};

// The machine's connection to the network, as the internet functions see it. Connected or not,
// only servers on the loopback interface can be reached.
struct InternetFacts {
    bool connected = true;  // false: InternetCheckConnectionA fails with ERROR_NOT_CONNECTED
    // An error code InternetAttemptConnect answers instead of ERROR_SUCCESS (a dial-up the user
    // refused, say).
    std::optional<DWORD> attemptConnectFailure;
};

// Seam functions that throw InjectedFault instead of answering, when the program calls them (not
// from within another seam function), once a call of `armedBy` has been made (empty: from the
// start): a fault the soak injects to see that one failing step leaves the others standing.
struct ThrowingCalls {
    std::set<std::string> names;
    std::string armedBy;
    bool armed = false;  // set by the desktop at the first call of `armedBy`
};

struct MachineFacts {
    MachineFacts();  // the default machine

    OsVersionFacts osVersion;
    EngineVersionFacts engine;
    FirmwareFacts firmware;
    TimeZoneFacts timeZone;
    SessionFacts session;
    ProgramFacts program;
    std::vector<ProcessFacts> processes;  // every process but the program itself
    ModuleFacts modules;
    CpuFacts cpu;
    InputFacts input;
    // The program runs without elevation (medium integrity), as every program a user starts on
    // Windows 10/11 with UAC on: writes under HKEY_LOCAL_MACHINE are refused, and the system's
    // tools that elevate themselves (the task manager) run above it. Off: the program runs
    // elevated and may do everything.
    bool standardUser = false;

    // The temporary folder GetTempPathA reports (with its trailing backslash); none: it fails.
    std::optional<std::string> tempPath;
    // Folders that exist on the disk from the start.
    std::vector<std::string> folders;
    // Folders whose content the user may not change (files and folders below them included).
    std::vector<std::string> unwritableFolders;
    // The Windows folder, where profile files named without a folder live.
    std::string windowsFolder;

    LCID userLocale;
    LCID systemLocale;
    // The engine's own user agent (ObtainUserAgentString); none: the call fails.
    std::optional<std::string> userAgent;
    // A value of 32 or less makes ShellExecuteA fail with it.
    std::optional<UINT> shellExecuteFailure;
    // An error code that makes CryptAcquireContextA fail.
    std::optional<DWORD> cryptoContextFailure;
    // An error code that makes CreateToolhelp32Snapshot fail.
    std::optional<DWORD> snapshotFailure;
    // An error code that makes SetWindowsHookExA fail (security software that refuses
    // low-level hooks, say).
    std::optional<DWORD> hookFailure;
    InternetFacts internet;
    ThrowingCalls throwingCalls;
};

}  // namespace zr::sim
