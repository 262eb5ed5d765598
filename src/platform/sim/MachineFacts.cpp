// The default machine: an ordinary office PC with Windows 10, one user logged on at the console,
// the usual system processes, an editor, a mail client, a calculator and a tray tool running.
#include "platform/sim/MachineFacts.h"

#include "platform/Kernel.h"

namespace zr::sim {
namespace {

// What a standard user may open in processes of the system and of services: only the limited
// query right; everything else is refused.
constexpr DWORD kSystemProcessDeniedAccess = ~PROCESS_QUERY_LIMITED_INFORMATION;
constexpr DWORD kConsoleSession = 1;

ProcessFacts SystemProcess(DWORD id, DWORD parent, const char* imagePath, DWORD session,
                           DWORD threads) {
    return {id, parent, imagePath, session, threads, kSystemProcessDeniedAccess};
}

ProcessFacts UserProcess(DWORD id, DWORD parent, const char* imagePath, DWORD threads) {
    return {id, parent, imagePath, kConsoleSession, threads, 0};
}

}  // namespace

MachineFacts::MachineFacts()
    : osVersion{10, 0, 19045, VER_PLATFORM_WIN32_NT, "", 0, 0, 0x0100, 1, false},
      engine{"11.0.19041.1", "9.11.19041.0", 11, 0, 19041},
      firmware{"Dell Inc.", "OptiPlex 7090", "Dell Inc.", "Dell Inc."},
      timeZone{-60, "W. Europe Standard Time", "W. Europe Daylight Time"},
      session{false, kConsoleSession, "candidate", "DESKTOP-4F2K9QX", "Console"},
      program{kProgramProcessId,
              kExplorerProcessId,
              "C:\\Program Files\\Ardentis Zeruru\\zeruru.exe",
              "\"C:\\Program Files\\Ardentis Zeruru\\zeruru.exe\"",
              "C:\\Program Files\\Ardentis Zeruru\\",
              true},
      processes{
          {0, 0, "[System Process]", 0, 8, ~DWORD{0}},
          SystemProcess(kSystemProcessId, 0, "System", 0, 160),
          SystemProcess(92, kSystemProcessId, "Registry", 0, 4),
          SystemProcess(388, kSystemProcessId, "C:\\Windows\\System32\\smss.exe", 0, 2),
          SystemProcess(520, 508, "C:\\Windows\\System32\\csrss.exe", 0, 11),
          SystemProcess(600, 508, "C:\\Windows\\System32\\wininit.exe", 0, 1),
          SystemProcess(612, 592, "C:\\Windows\\System32\\csrss.exe", kConsoleSession, 13),
          SystemProcess(700, 592, "C:\\Windows\\System32\\winlogon.exe", kConsoleSession, 3),
          SystemProcess(744, 600, "C:\\Windows\\System32\\services.exe", 0, 7),
          SystemProcess(760, 600, "C:\\Windows\\System32\\lsass.exe", 0, 9),
          SystemProcess(880, 744, "C:\\Windows\\System32\\svchost.exe", 0, 14),
          SystemProcess(940, 744, "C:\\Windows\\System32\\svchost.exe", 0, 10),
          SystemProcess(1060, 700, "C:\\Windows\\System32\\dwm.exe", kConsoleSession, 15),
          UserProcess(kExplorerProcessId, 1044, "C:\\Windows\\explorer.exe", 72),
          UserProcess(1480, 880, "C:\\Windows\\System32\\sihost.exe", 12),
          UserProcess(kTextEditorProcessId, kExplorerProcessId,
                      "C:\\Windows\\System32\\notepad.exe", 4),
          UserProcess(kMailClientProcessId, kExplorerProcessId,
                      "C:\\Program Files\\Microsoft Office\\root\\Office16\\OUTLOOK.EXE", 48),
          UserProcess(kCalculatorProcessId, 880,
                      "C:\\Program Files\\WindowsApps\\Microsoft.WindowsCalculator_11.2210.0.0_"
                      "x64__8wekyb3d8bbwe\\CalculatorApp.exe",
                      19),
          UserProcess(kToolWindowProcessId, kExplorerProcessId,
                      "C:\\Users\\candidate\\AppData\\Local\\Microsoft\\OneDrive\\OneDrive.exe",
                      26),
      },
      modules{},
      cpu{"GenuineIntel", "Intel(R) Core(TM) i5-10500 CPU @ 3.10GHz", false, ""},
      tempPath{"C:\\Users\\candidate\\AppData\\Local\\Temp\\"},
      folders{"C:\\Windows\\System32", "C:\\Program Files\\Ardentis Zeruru",
              "C:\\Users\\candidate\\Desktop", "C:\\Users\\candidate\\Downloads",
              "C:\\Users\\candidate\\AppData\\Roaming"},
      unwritableFolders{"C:\\Windows", "C:\\Program Files"},
      windowsFolder{"C:\\Windows"},
      userLocale{0x0409},
      systemLocale{0x0409},
      userAgent{"Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 10.0; Win64; x64; Trident/7.0)"} {}

}  // namespace zr::sim
