// What the program learns about the machine it runs on: the browser engine's version, the
// operating system's version, its own file version, and a scoped switch of the runtime's
// locale. None of them refuses anything; each fails quietly with an empty or unchanged result.
#pragma once

#include <string>

#include "platform/Kernel.h"

namespace zr {

// The engine's version as "major.minor": from the registry ("svcVersion", else "Version", under
// the local machine, else the current user), else from the engine's shell library. False, with
// `ieVersion` unchanged, when no source gave one.
bool ProbeEngineVersion(std::string& ieVersion);

// Fills `record` (zeroed first) with the extended record, or the basic one where the platform
// refuses the extended size. False when the platform refuses both.
bool ProbeOsVersion(OSVERSIONINFOEXA& record);

// The program file's four-part version "%d.%d.%d.%d"; empty without version information.
std::string GetFileVersionText();

// Switches one category of the runtime's locale to a platform locale, by its English language
// and country names, for the object's lifetime.
class ScopedLocale {
public:
    // `category` is one of the runtime's CRT_LC_* categories.
    ScopedLocale(int category, LCID locale);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    int m_category;
    std::string m_previous;  // the category's locale name before the switch
    bool m_hadPrevious;
};

}  // namespace zr
