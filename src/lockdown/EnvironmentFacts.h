// What the environment checks read of the machine: the processor's identification, the
// firmware's names, files, service keys and the libraries in the process. The program reads
// the machine through the seam (EnvironmentFacts.cpp). The smoke build of the Windows program
// links another definition of these functions in place of that file (build machines are
// virtual machines, on which the program refuses to start); the shipped program has only this
// one.
#pragma once

#include <string>

namespace zr::environment_facts {

// The cpuid instruction's registers eax, ebx, ecx, edx for `leaf`.
void ReadProcessorIdentification(int leaf, int registers[4]);
// A text value under HKLM\HARDWARE\DESCRIPTION\System\BIOS; empty when absent or not text.
std::string FirmwareValue(const char* name);
bool FileExists(const std::string& path);
// Whether HKLM\<path> exists.
bool MachineKeyExists(const std::string& path);
bool LibraryLoaded(const char* name);

}  // namespace zr::environment_facts
